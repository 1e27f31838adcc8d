#pragma once

// Paints a progress track laid out by its model: the faint capsule, the orange capsule of the part
// done and the markers, all at the geometry's vertical centre.

#include <QPalette>

#include "workspaces/distinctions/shared/ProgressTrackGeometry.h"

class QPainter;

namespace ProgressTrackPainter {

void paint(QPainter &painter, const ProgressTrackGeometry &geometry, double capsuleHeight, const QPalette &palette);

} // namespace ProgressTrackPainter
