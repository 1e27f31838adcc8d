#pragma once

// Application behaviour kept in the user defaults under "velorine.".

#include "settings/DeclaredSetting.h"

namespace ApplicationSettings {

// Whether a main window shows the Welcome sheet when it opens.
inline constexpr BooleanSetting showWelcomeAtStartup{"velorine.showWelcomeAtStartup", true};

} // namespace ApplicationSettings
