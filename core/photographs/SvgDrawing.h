#pragma once

// An SVG document that SvgDocumentCheck has let through, parsed by Qt's SVG renderer and drawn by
// it. Drawing costs in proportion to the pixels each shape and letter covers, which the document's
// counts do not tell: a few thousand shapes each covering the whole picture take a minute. So
// before a document is drawn, it is drawn once on a device that paints nothing and only adds up
// what each drawing call would cover (coveredPixels); the caller draws it only when that is
// within maximumCoveredPixels.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <memory>
#include <optional>

class QSvgRenderer;

class SvgDrawing
{
public:
    // The most a drawing may cover, in pixels of the picture drawn, each weighted by what drawing
    // it costs (a pixel of a curved outline, a letter's among them, costs several times a pixel of
    // a filled rectangle).
    static constexpr qint64 maximumCoveredPixels = qint64(1) << 28;

    // The document parsed; none when the renderer cannot read it.
    static std::optional<SvgDrawing> parse(const QByteArray &document);

    SvgDrawing(SvgDrawing &&) noexcept;
    SvgDrawing &operator=(SvgDrawing &&) noexcept;
    ~SvgDrawing();

    // The drawing's own size in pixels, from its width and height or its view box; none when it
    // has no size.
    std::optional<QSizeF> size() const;
    // What drawing into `pixels` would cover, weighted (see maximumCoveredPixels).
    qint64 coveredPixels(const QSize &pixels) const;
    // The drawing in `pixels`, on a transparent ground; a null image when there is no memory for it.
    QImage draw(const QSize &pixels) const;

private:
    explicit SvgDrawing(std::unique_ptr<QSvgRenderer> renderer);
    std::unique_ptr<QSvgRenderer> m_renderer;
};
