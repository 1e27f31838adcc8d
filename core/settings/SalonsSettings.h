#pragma once

// The Salons section's settings in the user defaults.

#include "settings/DeclaredSetting.h"

class UserDefaults;

namespace SalonsSettings {

// The identifier of the salon selected last, kept across launches; empty means none.
inline constexpr TextSetting lastSelectedSalonID{"lastSelectedSalonID", ""};

// The width of the salon detail's inspector column, in points.
inline constexpr const char *salonDetailInspectorWidthKey = "salonDetailInspectorWidth";
inline constexpr double salonDetailInspectorWidthDefault = 280.0;
// The stored width; one that is absent, not a number, not finite or not positive reads as the
// default. A larger width than the drag range is returned as stored.
double salonDetailInspectorWidth(const UserDefaults &defaults);
void setSalonDetailInspectorWidth(UserDefaults &defaults, double width);

// The column and direction of every salon's entries table (and of the Enter Results sheet).
inline constexpr TextSetting salonEntriesSortColumn{"salonEntries.sortColumn", "image"};
inline constexpr BooleanSetting salonEntriesSortAscending{"salonEntries.sortAscending", true};

} // namespace SalonsSettings
