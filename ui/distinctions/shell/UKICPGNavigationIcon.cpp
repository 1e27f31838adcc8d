/*
 * Draws the UKICPG row's icon into a transparent pixmap: a closed five-point outline whose corners
 * are fractions of the logical size, stroked with antialiasing in the caller's colour.
 */
#include "distinctions/shell/UKICPGNavigationIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace UKICPGNavigationIcon {

QPixmap pixmap(const QColor &color, qreal devicePixelRatio)
{
    // The backing store is the logical size times the ratio (15 by 15 at 2.0 gives 30 by 30
    // pixels), and setDevicePixelRatio maps it back, so every coordinate below stays in logical
    // units.
    QPixmap result(size * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath outline(QPointF(0.16 * w, 0.20 * h));
    outline.lineTo(0.84 * w, 0.20 * h);
    outline.lineTo(0.92 * w, 0.52 * h);
    outline.lineTo(0.50 * w, 0.88 * h);
    outline.lineTo(0.08 * w, 0.52 * h);
    outline.closeSubpath();
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.45, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawPath(outline);
    return result;
}

} // namespace UKICPGNavigationIcon
