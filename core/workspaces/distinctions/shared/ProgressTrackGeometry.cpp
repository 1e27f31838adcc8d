/*
 * Lays out the two progress tracks from a drawn width. The IAAP ladder spreads as many levels as
 * it is given between the end insets, while the UKICPG journey always lays out ten slots. Both
 * colour each marker by comparing its position with the current one.
 */
#include "workspaces/distinctions/shared/ProgressTrackGeometry.h"

#include <algorithm>

namespace {

const ProgressColorRole orange{ProgressHue::orange, 1.0};
const ProgressColorRole secondary{ProgressHue::secondary, 1.0};
const ProgressColorRole faint{ProgressHue::secondary, 0.18};

} // namespace

ProgressTrackGeometry ProgressTrackGeometry::iaap(double width, int levelCount, int currentIndex, double progressFraction,
                                                  double endInset)
{
    ProgressTrackGeometry geometry;
    geometry.inset = endInset;
    geometry.centreY = 7;
    geometry.trackLength = std::max(0.0, width - 2 * endInset);
    geometry.fillLength = std::max(0.0, geometry.trackLength * std::clamp(progressFraction, 0.0, 1.0));
    // The divisor assumes at least two levels, so a single level sits at the inset instead of
    // dividing by zero; a width of 300, insets of 10 and 5 levels give 280 / 4 = 70.
    const double spacing = geometry.trackLength / (std::max(levelCount, 2) - 1);
    for (int i = 0; i < levelCount; ++i) {
        ProgressTrackMarker marker;
        marker.centreX = endInset + spacing * i;
        if (i == currentIndex) {
            marker.diameter = 13;
            marker.color = orange;
        } else {
            marker.diameter = 10;
            marker.color = i < currentIndex ? secondary : faint;
        }
        geometry.markers.append(marker);
    }
    return geometry;
}

ProgressTrackGeometry ProgressTrackGeometry::ukicpg(double width, int achievedLevel)
{
    // Ten slotCount and nine intervals whatever the level table holds.
    constexpr int slotCount = 10;
    constexpr int intervals = 9;
    ProgressTrackGeometry geometry;
    // Half a slot, so the end markers sit under the end slots' centres: a width of 200 gives an
    // inset of 10 and a track of 180.
    geometry.inset = std::max(0.0, width) / slotCount * 0.5;
    geometry.centreY = 5;
    geometry.trackLength = std::max(0.0, width - 2 * geometry.inset);
    // Levels 0 and 1 leave no fill; level 4 fills 3 / 9 of the track, and any level above ten
    // fills it all.
    if (achievedLevel >= 2)
        geometry.fillLength = geometry.trackLength * (std::min(achievedLevel, slotCount) - 1) / intervals;
    for (int level = 1; level <= slotCount; ++level) {
        ProgressTrackMarker marker;
        marker.centreX = geometry.inset + geometry.trackLength * (level - 1) / intervals;
        if (level == achievedLevel) {
            marker.diameter = 13;
            marker.color = orange;
        } else {
            marker.diameter = 9;
            marker.color = level < achievedLevel ? secondary : faint;
        }
        geometry.markers.append(marker);
    }
    return geometry;
}
