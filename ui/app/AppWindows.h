#pragma once

// Declares the application's single windows in the registry: About, Quick Start, Help and
// Settings.

struct AppServices;
class WindowRegistry;

namespace AppWindows {

void registerAll(WindowRegistry &registry, const AppServices &services);

} // namespace AppWindows
