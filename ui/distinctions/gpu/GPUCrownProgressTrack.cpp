/*
 * Paints the crown progress track from geometry computed anew on each paint for the current width.
 * It draws a faint full-length capsule, an orange filled capsule over it, and then one dot per
 * marker, coloured by whether the marker is current, passed or upcoming. nextCrownNumber is only
 * stored and returned and takes no part in painting.
 */
#include "distinctions/gpu/GPUCrownProgressTrack.h"

#include <QPainter>
#include <QPainterPath>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/TextStyle.h"
#include "workspaces/distinctions/gpu/GPUSummary.h"

GPUCrownProgressTrack::GPUCrownProgressTrack(int currentCrownNumber, std::optional<int> nextCrownNumber, int crownCount,
                                             QWidget *parent)
    : QWidget(parent), m_currentCrownNumber(currentCrownNumber), m_nextCrownNumber(nextCrownNumber),
      m_crownCount(crownCount)
{
    setObjectName(QStringLiteral("gpuCrownTrack"));
    // The fixed 14 px height puts the centre line at 7 px, the middle used below.
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GPUCrownProgressTrack::paintEvent(QPaintEvent *)
{
    const GPUCrownTrackGeometry track = GPUCrownTrackGeometry::make(width(), m_currentCrownNumber, m_crownCount);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal middle = 7;
    const auto capsule = [&](qreal length, const QColor &color) {
        // A zero or negative length draws nothing, for example a filled run that has not started.
        if (length <= 0)
            return;
        painter.setBrush(color);
        // Each capsule is 3 px tall, centred on y = 7, with 1.5 px corners, so its ends are fully
        // round.
        painter.drawRoundedRect(QRectF(track.inset, middle - 1.5, length, 3), 1.5, 1.5);
    };
    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    QColor faint = secondary;
    // Faint is the secondary colour at 18 % of its alpha. It is used both for the bare track and
    // for upcoming markers.
    faint.setAlphaF(faint.alphaF() * 0.18);
    capsule(track.trackLength, faint);
    capsule(track.filledLength, DistinctionsStyle::orange());
    for (const CrownTrackMarker &marker : track.markers) {
        switch (marker.fill) {
        case CrownTrackMarker::Fill::current: painter.setBrush(DistinctionsStyle::orange()); break;
        case CrownTrackMarker::Fill::passed: painter.setBrush(secondary); break;
        case CrownTrackMarker::Fill::upcoming: painter.setBrush(faint); break;
        }
        const qreal radius = marker.diameter / 2;
        painter.drawEllipse(QPointF(marker.centerX, middle), radius, radius);
    }
}
