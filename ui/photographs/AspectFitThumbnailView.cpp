/*
 * Shows a stored-photograph thumbnail at a fixed size. setData makes the StoredThumbnailImage from
 * the kept bytes at the widget's size and pixel ratio, setThumbnail keeps it and schedules a
 * repaint, and paintEvent hands it to the static paint, which item delegates can call with their
 * own frame. When the shared cache reports a key drawn, a view still pending on that key makes its
 * thumbnail again from the kept bytes.
 */
#include "photographs/AspectFitThumbnailView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "photographs/ThumbnailCache.h"

AspectFitThumbnailView::AspectFitThumbnailView(const std::optional<QByteArray> &data, qreal width, qreal height,
                                               QWidget *parent)
    : QWidget(parent)
{
    // The size is fixed before setData because setData asks for the thumbnail at size(); a width
    // of 40.4 becomes 40.
    setFixedSize(int(std::round(width)), int(std::round(height)));
    // The photograph asked for comes later: the view makes its thumbnail again then.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::drawn, this, [this](const QString &key) {
        // Only a pending thumbnail with the same key is made again; arrivals for other keys and
        // thumbnails already drawn are ignored.
        if (m_thumbnail.isPending() && key == m_thumbnail.key())
            setData(m_data);
    });
    setData(data);
}

void AspectFitThumbnailView::setData(const std::optional<QByteArray> &data)
{
    m_data = data;
    setThumbnail(storedThumbnailImage(m_data, QSizeF(size()), devicePixelRatioF()));
}

void AspectFitThumbnailView::setThumbnail(const StoredThumbnailImage &thumbnail)
{
    m_thumbnail = thumbnail;
    update();
}

void AspectFitThumbnailView::paint(QPainter &painter, const QRectF &frame, const StoredThumbnailImage &thumbnail,
                                   const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(frame, StoredThumbnailImage::cornerRadius, StoredThumbnailImage::cornerRadius);
    // The clip keeps the fill and photograph inside the rounded corners; it is turned off before
    // the outline so the stroke, which straddles the path, is not cut in half.
    painter.setClipPath(shape);
    thumbnail.paint(painter, frame, palette);
    painter.setClipping(false);
    QColor separator = palette.color(QPalette::Mid);
    separator.setAlphaF(0.7f);
    painter.setPen(QPen(separator, 1));
    painter.drawPath(shape.translated(0, 0));
    painter.restore();
}

void AspectFitThumbnailView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The frame is inset half a pixel so the 1-wide outline covers whole pixels: a 40×40 view gets
    // a frame from 0.5 to 39.5.
    paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_thumbnail, palette());
}
