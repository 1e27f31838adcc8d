/*
 * Paints a track in three layers, in order: the full-length faint capsule, the orange fill over it
 * from the same inset, then the markers as discs on top, so markers always cover the fill.
 */
#include "distinctions/shared/ProgressTrackPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "distinctions/shared/ProgressColors.h"

namespace ProgressTrackPainter {

namespace {

void capsule(QPainter &painter, double x, double centreY, double length, double height, const QColor &color)
{
    // A zero or negative length draws nothing, so an empty fill leaves just the track.
    if (length <= 0)
        return;
    QPainterPath path;
    // A corner radius of half the height gives fully round ends.
    path.addRoundedRect(QRectF(x, centreY - height / 2, length, height), height / 2, height / 2);
    painter.fillPath(path, color);
}

} // namespace

void paint(QPainter &painter, const ProgressTrackGeometry &geometry, double capsuleHeight, const QPalette &palette)
{
    painter.setRenderHint(QPainter::Antialiasing);
    capsule(painter, geometry.inset, geometry.centreY, geometry.trackLength, capsuleHeight,
            ProgressColors::color({ProgressHue::secondary, 0.18}, palette));
    capsule(painter, geometry.inset, geometry.centreY, geometry.fillLength, capsuleHeight, ProgressColors::orange());
    // With no pen the markers are drawn without outlines; each radius is half the marker's
    // diameter.
    painter.setPen(Qt::NoPen);
    for (const ProgressTrackMarker &marker : geometry.markers) {
        painter.setBrush(ProgressColors::color(marker.color, palette));
        const double radius = marker.diameter / 2;
        painter.drawEllipse(QPointF(marker.centreX, geometry.centreY), radius, radius);
    }
}

} // namespace ProgressTrackPainter
