/*
 * Paints a capsule in three passes: a faint rounded track, a green fill as long as the clamped
 * fraction, then an outline. The outline is drawn last so it sits over the fill's edge.
 */
#include "distinctions/fiap/FIAPDashboardProgressBar.h"

#include <QPainter>
#include <algorithm>

#include "distinctions/fiap/FIAPColors.h"
#include "platform/TextStyle.h"

// The fraction is clamped once, here: 1.4 draws a full bar and -0.2 an empty one.
FIAPDashboardProgressBar::FIAPDashboardProgressBar(double fraction, int trackWidth, int trackHeight, QWidget *parent)
    : QWidget(parent), m_fraction(std::clamp(fraction, 0.0, 1.0))
{
    setFixedSize(trackWidth, trackHeight);
}

void FIAPDashboardProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The quarter-pixel inset keeps the 0.5-wide outline inside the widget's bounds.
    const QRectF track = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    // Half the height makes the ends full semicircles: an 8-high widget gives a 7.5-high track and
    // a radius of 3.75.
    const qreal radius = track.height() / 2;
    QColor trackColor = TextStyles::color(TextColor::secondary, palette());
    trackColor.setAlphaF(0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, radius, radius);
    // A zero fraction draws no fill at all.
    if (m_fraction > 0) {
        QRectF fill = track;
        fill.setWidth(track.width() * m_fraction);
        painter.setBrush(FIAPColors::green());
        // The x radius is capped at half the fill width. For example, a fraction of 0.02 on a
        // 145-wide bar gives a fill about 2.9 wide, so the x radius is about 1.4 instead of 3.75.
        painter.drawRoundedRect(fill, std::min(radius, fill.width() / 2), radius);
    }
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.08);
    painter.setPen(QPen(outline, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, radius, radius);
}
