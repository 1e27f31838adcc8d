#pragma once

// The Images section's settings in the user defaults.

#include "settings/DeclaredSetting.h"

namespace ImagesSettings {

// The identifier of the master image last selected in the Images section; empty means none.
inline constexpr TextSetting lastSelectedImageID{"lastSelectedImageID", ""};

} // namespace ImagesSettings
