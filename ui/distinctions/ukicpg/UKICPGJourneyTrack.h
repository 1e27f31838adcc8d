#pragma once

// The track under the UKICPG journey: ten markers under the centres of the ten slots, filled in
// orange up to the achieved level. Its geometry is worked out on every resize.

#include <QWidget>

#include "workspaces/distinctions/shared/ProgressTrackGeometry.h"

class UKICPGJourneyTrack : public QWidget
{
    Q_OBJECT

public:
    explicit UKICPGJourneyTrack(int achievedLevel, QWidget *parent = nullptr);

    const ProgressTrackGeometry &geometry() const { return m_geometry; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_achievedLevel;
    ProgressTrackGeometry m_geometry;
};
