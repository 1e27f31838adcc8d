#include "distinctions/ukicpg/UKICPGJourneyTrack.h"

#include <QPainter>

#include "distinctions/shared/ProgressTrackPainter.h"

UKICPGJourneyTrack::UKICPGJourneyTrack(int achievedLevel, QWidget *parent)
    : QWidget(parent), m_achievedLevel(achievedLevel), m_geometry(ProgressTrackGeometry::ukicpg(0, achievedLevel))
{
    // The current marker is 13 across: the strip of 10 leaves room for its overhang.
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UKICPGJourneyTrack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_geometry = ProgressTrackGeometry::ukicpg(width(), m_achievedLevel);
}

void UKICPGJourneyTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The strip is 10 high, centred in the widget.
    painter.translate(0, (height() - 10) / 2.0);
    ProgressTrackPainter::paint(painter, m_geometry, 4, palette());
}
