/*
 * Draws the IAAP track from a ProgressTrackGeometry recomputed from the stored level count,
 * current index, fraction and end inset on every resize, and handed to the shared painter on each
 * paint.
 */
#include "distinctions/iaap/IAAPProgressTrack.h"

#include <QPainter>

#include "distinctions/shared/ProgressTrackPainter.h"

IAAPProgressTrack::IAAPProgressTrack(int levelCount, int currentIndex, double progressFraction, double endInset,
                                     QWidget *parent)
    : QWidget(parent), m_levelCount(levelCount), m_currentIndex(currentIndex), m_progressFraction(progressFraction),
      m_endInset(endInset)
{
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Built at width 0 so geometry() holds a value before the first resize.
    m_geometry = ProgressTrackGeometry::iaap(0, m_levelCount, m_currentIndex, m_progressFraction, m_endInset);
}

void IAAPProgressTrack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_geometry = ProgressTrackGeometry::iaap(width(), m_levelCount, m_currentIndex, m_progressFraction, m_endInset);
}

void IAAPProgressTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Painting only reads m_geometry, with the widget's current palette.
    ProgressTrackPainter::paint(painter, m_geometry, 3, palette());
}
