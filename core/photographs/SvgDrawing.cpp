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
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int index = 0; index < count; ++index)
            addShape(rects[index], 2 * (std::abs(rects[index].width()) + std::abs(rects[index].height())), 4,
                     true, 1);
    }

    void drawEllipse(const QRectF &rect) override
    {
        addShape(rect, std::numbers::pi * (std::abs(rect.width()) + std::abs(rect.height())) / 2, 12, true,
                 outlineWeight);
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
