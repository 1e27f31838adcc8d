#pragma once

// Where the parts of a progress track stand, as pure functions of the width it is drawn in: the
// faint capsule of the whole track, the orange capsule of the part done, and one marker per step.
// Lengths are never negative, so a track narrower than its insets draws nothing long and puts
// every marker at the inset.

#include <QList>

#include "workspaces/distinctions/shared/ProgressColorRole.h"

struct ProgressTrackMarker {
    double centreX = 0;
    double diameter = 0;
    ProgressColorRole color;

    bool operator==(const ProgressTrackMarker &) const = default;
};

struct ProgressTrackGeometry {
    // The capsules start at the inset.
    double inset = 0;
    double trackLength = 0;
    // 0 draws no orange capsule.
    double fillLength = 0;
    // The vertical centre of the capsules and markers.
    double centreY = 0;
    QList<ProgressTrackMarker> markers;

    // The IAAP ladder's track (14 high): markers spread over the track length, the current one
    // 13 across and orange, earlier ones 10 in the secondary colour, later ones 10 at 18 %; with a
    // current index of -1 every marker is of the last kind. The fill is the fraction of the track.
    static ProgressTrackGeometry iaap(double width, int levelCount, int currentIndex, double progressFraction,
                                      double endInset);
    // The UKICPG journey's track (10 high) under ten equal slots, from the first slot's centre to
    // the last's, for the achieved level (0 to 10): the current marker 13 across and orange, passed
    // ones 9 in the secondary colour, the rest 9 at 18 %; orange fill to the current marker from
    // level 2 on.
    static ProgressTrackGeometry ukicpg(double width, int achievedLevel);
};
