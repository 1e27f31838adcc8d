/*
 * Draws the framed library thumbnail both as a widget and, through the static paint(), for the
 * list delegate's rows. The widget only keeps the picture given to setPicture() and repaints;
 * decoding happens elsewhere, at the pixel size pictureTarget() gives for a frame, so the picture
 * fills the 4-point inset at the screen's density.
 */
#include "images/ImageLibraryAspectFitThumbnail.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

ImageLibraryAspectFitThumbnail::ImageLibraryAspectFitThumbnail(qreal width, qreal height,
                                                               const std::optional<QString> &emptyText, QWidget *parent)
    : QWidget(parent), m_emptyText(emptyText)
{
    // The size is rounded to whole points, so a 58.4 × 52.6 request becomes a fixed 58 × 53
    // widget.
    setFixedSize(int(std::round(width)), int(std::round(height)));
}

QSize ImageLibraryAspectFitThumbnail::pictureTarget(const QSizeF &size, qreal devicePixelRatio)
{
    // The 8 taken off is the 4-point inset on each side; a 58 × 52 frame at ratio 2 gives 100 × 88
    // pixels, and the max keeps a frame of 8 points or less at 1 × 1 rather than zero.
    return QSize(std::max(1, int(std::ceil((size.width() - 8) * devicePixelRatio))),
                 std::max(1, int(std::ceil((size.height() - 8) * devicePixelRatio))));
}

void ImageLibraryAspectFitThumbnail::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void ImageLibraryAspectFitThumbnail::paint(QPainter &painter, const QRectF &frame, const QImage &picture,
                                           const std::optional<QString> &emptyText, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    painter.setClipPath(shape);
    const QColor secondary = TextStyles::color(TextColor::secondary, palette);
    QColor fill = secondary;
    // The fill is the secondary text colour at a tenth of its own alpha.
    fill.setAlphaF(fill.alphaF() * 0.1f);
    painter.fillPath(shape, fill);

    const QRectF inner = frame.adjusted(4, 4, -4, -4);
    if (!picture.isNull()) {
        // Aspect fit inside the inset: a 400 × 200 picture in a 50 × 44 inner rect is drawn 50 ×
        // 25, centred, leaving 9.5 points above and below.
        const QSizeF drawn = QSizeF(picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(inner.center().x() - drawn.width() / 2, inner.center().y() - drawn.height() / 2,
                                 drawn.width(), drawn.height()),
                          picture);
    } else {
        const qreal side = 18;
        const QFont caption = TextStyles::font(TextStyle::caption);
        const qreal captionHeight = emptyText ? QFontMetricsF(caption).height() + 8 : 0;
        // The symbol and the optional caption are centred together as one block; without a caption
        // the block is just the 18-point symbol.
        const qreal top = frame.center().y() - (side + captionHeight) / 2;
        // Without a paint device the symbol is rendered at ratio 2.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 2.0;
        painter.drawPixmap(QPointF(frame.center().x() - side / 2, top),
                           SymbolIcons::pixmap(QStringLiteral("photo"), QSize(int(side), int(side)), secondary, ratio));
        if (emptyText) {
            painter.setFont(caption);
            painter.setPen(secondary);
            painter.drawText(QRectF(frame.left(), top + side + 8, frame.width(), captionHeight - 8),
                             Qt::AlignHCenter | Qt::AlignTop, *emptyText);
        }
    }
    // Clipping is turned off so the 1-pixel outline is drawn whole along the rounded edge instead
    // of half of it being cut away by the same path.
    painter.setClipping(false);
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.drawPath(shape);
    painter.restore();
}

void ImageLibraryAspectFitThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The half-pixel inset puts the 1-pixel outline on pixel centres so it stays inside the
    // widget.
    paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_picture, m_emptyText, palette());
}
