/*
 * Draws a named badge image in a fixed square. render builds the pixmap once at construction and
 * again on each palette change, and paintEvent only places that cached pixmap. render sizes the
 * pixmap at the frame size times the magnification and tints it through the palette when the look
 * asks. paintEvent draws the optional plate, clips to the centred frame and centres the possibly
 * larger pixmap in it, so a magnified image overflows evenly and is cut at the frame.
 */
#include "distinctions/shared/BadgeImageView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "distinctions/shared/BadgeImages.h"
#include "distinctions/shared/ProgressColors.h"

BadgeImageView::BadgeImageView(const QString &name, int side, const Look &look, QWidget *parent)
    : QWidget(parent), m_name(name), m_look(look)
{
    setFixedSize(side, side);
    render();
}

void BadgeImageView::render()
{
    // Example: a 40×40 frame at magnification 1.5 gives a 60×60 pixmap, which paintEvent centres
    // on the frame so that 10 points spill on each side and are clipped.
    const QSize size = (QSizeF(m_look.imageSize) * m_look.magnification).toSize();
    // The ratio is at least 2, so the pixmap has spare pixels even on a ratio-1 screen.
    const qreal ratio = std::max<qreal>(2.0, devicePixelRatioF());
    m_pixmap = m_look.tint ? BadgeImages::tinted(m_name, size, ProgressColors::color(*m_look.tint, palette()), ratio)
                           : BadgeImages::pixmap(m_name, size, ratio);
}

void BadgeImageView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The tint and plate colours come from the palette, so a theme change must rebuild the pixmap.
    if (event->type() == QEvent::PaletteChange)
        render();
}

void BadgeImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_look.plate) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(plate, ProgressColors::color(*m_look.plate, palette()));
    }
    const QSizeF frameSize(m_look.imageSize);
    const QRectF frame(QPointF((width() - frameSize.width()) / 2, (height() - frameSize.height()) / 2), frameSize);
    // On a plate the image is clipped to the plate's rounded corners as well as to its frame.
    QPainterPath clip;
    const qreal radius = m_look.plate ? 12 : 0;
    clip.addRoundedRect(frame, radius, radius);
    painter.setClipPath(clip);
    // Logical size is the pixel size divided by the ratio: 120 pixels at ratio 2 is 60 points.
    const QSizeF imageSize = QSizeF(m_pixmap.size()) / m_pixmap.devicePixelRatio();
    const QRectF target(frame.center() - QPointF(imageSize.width() / 2, imageSize.height() / 2), imageSize);
    painter.setOpacity(m_look.opacity);
    painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}
