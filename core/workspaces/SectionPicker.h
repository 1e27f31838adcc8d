#pragma once

// The rules of the main window's "Section" picker, which reads and writes the navigation state.

#include <QString>

#include "workspaces/AppNavigationState.h"

namespace SectionPicker {

// The picker's tooltip: the reset text first, then the draft text, else the plain one.
QString toolTip(const AppNavigationState &navigation);
// The picker is enabled while the section may change.
bool isEnabled(const AppNavigationState &navigation);

// The user chose a segment. The same section as shown changes and queues nothing; another one
// is shown on the next turn of the event loop, not during the click's own handling, as
// AppNavigationState::selectSection shows it (the section left settles its edits first). Returns
// whether a change was queued.
bool choose(AppNavigationState &navigation, AppSection section);

} // namespace SectionPicker
