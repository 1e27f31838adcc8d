#include "photographs/SvgDrawing.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// What a pixel of each kind of drawing costs, in pixels of a filled rectangle (as measured by
// bench/thumbnail_decoder_bench): an outline of curves (an ellipse, a path, a letter, which the
// painter hands over as its outline) and a stroke take from four to thirteen times as long; and
// what each element of an outline costs besides the pixels it covers.
constexpr double outlineWeight = 8;
constexpr double strokeWeight = 8;
constexpr double pictureWeight = 2;
constexpr double outlineElementWeight = 16;
// What a filled outline's slanted edges outside the picture cost, for each pixel they climb or
// run (the lesser of the two): the rasteriser walks every row such an edge spans, whether or not
// the row is in the picture, across the columns it moves (a curve or a line slanting a million
// pixels away takes a tenth of a second or more to fill; upright and level edges cost little).
// It clips an outline to the picture only once it reaches past 2^23 pixels; an edge is counted up
// to there.
constexpr double outsideEdgeWeight = 128;
constexpr double rasteriserReach = (1 << 23) - 1;

// The share of the segment from `from` to `to` that lies within `bounds`.
double shareWithin(const QPointF &from, const QPointF &to, const QRectF &bounds)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // The part of the segment within the bounds runs from `enter` to `leave`.
    double enter = 0;
    double leave = 1;
    const auto within = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double at = room / towards;
        if (towards < 0)
            enter = std::max(enter, at);
        else
            leave = std::min(leave, at);
        return true;
    };
    const bool crosses = within(-dx, from.x() - bounds.left()) && within(dx, bounds.right() - from.x()) &&
                         within(-dy, from.y() - bounds.top()) && within(dy, bounds.bottom() - from.y());
    return crosses && enter < leave ? leave - enter : 0;
}

// A paint engine that paints nothing: it adds up the pixels each drawing call would cover on a
// device of its size, weighted by kind. Text reaches it as the outlines of its letters.
class CoverageEngine : public QPaintEngine
{
public:
    explicit CoverageEngine(const QSize &size)
        : QPaintEngine(AllFeatures), m_bounds(QPointF(0, 0), QSizeF(size))
    {
    }

    double covered() const { return m_covered; }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
    }

    void drawPath(const QPainterPath &path) override
    {
        double length = 0;
        for (int index = 1; index < path.elementCount(); ++index) {
            const QPainterPath::Element &from = path.elementAt(index - 1);
            const QPainterPath::Element &to = path.elementAt(index);
            length += std::hypot(to.x - from.x, to.y - from.y);
        }
        addShape(path.controlPointRect(), length, path.elementCount(), true, outlineWeight);
        addEdgesOutside(path);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QRectF bounds(points[0], QSizeF(0, 0));
        double length = 0;
        for (int index = 1; index < count; ++index) {
            bounds = bounds.united(QRectF(points[index], QSizeF(0, 0)));
            length += std::hypot(points[index].x() - points[index - 1].x(),
                                 points[index].y() - points[index - 1].y());
        }
        addShape(bounds, length, count, mode != PolylineMode, outlineWeight);
        if (mode != PolylineMode) {
            QPainterPath outline;
            outline.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
            addEdgesOutside(outline);
        }
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int index = 0; index < count; ++index) {
            addShape(rects[index], 2 * (std::abs(rects[index].width()) + std::abs(rects[index].height())), 4,
                     true, 1);
            QPainterPath outline;
            outline.addRect(rects[index]);
            addEdgesOutside(outline);
        }
    }

    void drawEllipse(const QRectF &rect) override
    {
        addShape(rect, std::numbers::pi * (std::abs(rect.width()) + std::abs(rect.height())) / 2, 12, true,
                 outlineWeight);
        // As the curves the ellipse is drawn with.
        QPainterPath outline;
        outline.addEllipse(rect);
        addEdgesOutside(outline);
    }

    void drawLines(const QLineF *lines, int count) override
    {
        for (int index = 0; index < count; ++index)
            addShape(QRectF(lines[index].p1(), lines[index].p2()).normalized(), lines[index].length(), 2,
                     false, 1);
    }

    void drawPoints(const QPointF *points, int count) override
    {
        for (int index = 0; index < count; ++index)
            addShape(QRectF(points[index], QSizeF(0, 0)), 0, 1, false, 1);
    }

    void drawImage(const QRectF &target, const QImage &, const QRectF &source,
                   Qt::ImageConversionFlags) override
    {
        addPicture(target, source);
    }

    void drawPixmap(const QRectF &target, const QPixmap &, const QRectF &source) override
    {
        addPicture(target, source);
    }

    void drawTiledPixmap(const QRectF &target, const QPixmap &, const QPointF &) override
    {
        m_covered += pictureWeight * deviceArea(target, 1);
    }

private:
    // The device pixels `logical` covers once turned to the device, grown by `grow` on each side.
    double deviceArea(const QRectF &logical, double grow) const
    {
        const QRectF onDevice =
            m_transform.mapRect(logical.normalized()).adjusted(-grow, -grow, grow, grow) & m_bounds;
        return onDevice.isValid() ? onDevice.width() * onDevice.height() : 0;
    }

    double scale() const { return std::sqrt(std::abs(m_transform.determinant())); }

    // A filled shape covers its bounds; a stroke covers its outline's length by the pen's width,
    // never more than its bounds.
    void addShape(const QRectF &logical, double length, qint64 elements, bool closed, double fillWeight)
    {
        if (closed && m_brush.style() != Qt::NoBrush)
            m_covered += fillWeight * deviceArea(logical, 1);
        if (m_pen.style() != Qt::NoPen) {
            const double width =
                std::max(1.0, m_pen.isCosmetic() ? m_pen.widthF() : m_pen.widthF() * scale());
            const double outline = (length * scale() + width) * (width + 2);
            m_covered += strokeWeight * std::min(deviceArea(logical, width / 2 + 1), outline);
        }
        m_covered += outlineElementWeight * double(elements);
    }

    // A filled outline, its curves given by their control points (a curve never leaves the
    // polygon of its control points, and climbs and runs no further than it): its slanted edges
    // outside the picture, as far as the rasteriser reaches, each closed.
    void addEdgesOutside(const QPainterPath &logical)
    {
        if (m_brush.style() == Qt::NoBrush || logical.elementCount() < 2)
            return;
        const QRectF reach(QPointF(-rasteriserReach, -rasteriserReach), QPointF(rasteriserReach, rasteriserReach));
        double outside = 0;
        const auto addEdge = [&](const QPointF &from, const QPointF &to) {
            const double slant = std::min(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
            if (slant > 0)
                outside += slant * std::max(0.0, shareWithin(from, to, reach) - shareWithin(from, to, m_bounds));
        };
        QPointF start;
        QPointF previous;
        for (int index = 0; index < logical.elementCount(); ++index) {
            const QPainterPath::Element &element = logical.elementAt(index);
            const QPointF point = m_transform.map(QPointF(element.x, element.y));
            if (element.isMoveTo()) {
                if (index > 0)
                    addEdge(previous, start);
                start = point;
            } else {
                addEdge(previous, point);
            }
            previous = point;
        }
        addEdge(previous, start);
        m_covered += outsideEdgeWeight * outside;
    }

    void addPicture(const QRectF &target, const QRectF &source)
    {
        m_covered += pictureWeight * deviceArea(target, 1) + std::abs(source.width() * source.height());
    }

    QRectF m_bounds;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    double m_covered = 0;
};

// A device of a picture's size, with the resolution a picture has, that paints nothing.
class CoverageDevice : public QPaintDevice
{
public:
    explicit CoverageDevice(const QSize &size) : m_size(size), m_engine(size) {}
    ~CoverageDevice() override = default;

    double covered() const { return m_engine.covered(); }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        static const QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / picture.logicalDpiX());
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / picture.logicalDpiY());
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX: return picture.logicalDpiX();
        case PdmDpiY: return picture.logicalDpiY();
        case PdmPhysicalDpiX: return picture.physicalDpiX();
        case PdmPhysicalDpiY: return picture.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable CoverageEngine m_engine;
};

} // namespace

SvgDrawing::SvgDrawing(std::unique_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer))
{
}
SvgDrawing::SvgDrawing(SvgDrawing &&) noexcept = default;
SvgDrawing &SvgDrawing::operator=(SvgDrawing &&) noexcept = default;
SvgDrawing::~SvgDrawing() = default;

std::optional<SvgDrawing> SvgDrawing::parse(const QByteArray &document)
{
    // The renderer inflates a document that is itself compressed, without a bound: such a
    // document is never given to it.
    if (document.startsWith("\x1f\x8b"))
        return std::nullopt;
    auto renderer = std::make_unique<QSvgRenderer>();
    if (!renderer->load(document) || !renderer->isValid())
        return std::nullopt;
    return SvgDrawing(std::move(renderer));
}

std::optional<QSizeF> SvgDrawing::size() const
{
    const QSize own = m_renderer->defaultSize();
    if (own.width() > 0 && own.height() > 0)
        return QSizeF(own);
    const QSizeF box = m_renderer->viewBoxF().size();
    if (std::isfinite(box.width()) && std::isfinite(box.height()) && box.width() > 0 && box.height() > 0)
        return box;
    return std::nullopt;
}

qint64 SvgDrawing::coveredPixels(const QSize &pixels) const
{
    CoverageDevice device(pixels);
    QPainter painter(&device);
    m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return qint64(std::min(device.covered(), 1e18));
}

QImage SvgDrawing::draw(const QSize &pixels) const
{
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return picture;
}
