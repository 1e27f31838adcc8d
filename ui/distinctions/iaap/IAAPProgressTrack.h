#pragma once

// The thin track under the IAAP honour ladder: one marker per honour, filled up to the current
// one. Its geometry is worked out on every resize, not while painting.

#include <QWidget>

#include "workspaces/distinctions/iaap/IAAPCareerLadderModel.h"

class IAAPProgressTrack : public QWidget
{
    Q_OBJECT

public:
    IAAPProgressTrack(int levelCount, int currentIndex, double progressFraction, double endInset,
                      QWidget *parent = nullptr);

    const ProgressTrackGeometry &geometry() const { return m_geometry; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_levelCount;
    int m_currentIndex;
    double m_progressFraction;
    double m_endInset;
    ProgressTrackGeometry m_geometry;
};
