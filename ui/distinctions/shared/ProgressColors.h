#pragma once

// The colours of the progress panels: a colour role of a panel model made concrete over the
// palette, and the orange of current honours, fills and warnings.

#include <QColor>
#include <QPalette>

#include "workspaces/distinctions/shared/ProgressColorRole.h"

namespace ProgressColors {

// The orange of markers, fills and badges.
QColor orange();
// A darker orange for warning text, readable on the window's background.
QColor warningText();
QColor color(const ProgressColorRole &role, const QPalette &palette);

} // namespace ProgressColors
