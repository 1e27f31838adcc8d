#pragma once

// Builds the Settings window over the application's services: the user defaults, the record
// store's entries for the calculated letters, and the file panels and alerts of the example CSV.

class QWidget;
struct AppServices;

namespace SettingsWindow {

// A new Settings window; the caller owns it. Without a record store it shows no calculated
// letters from records.
QWidget *create(const AppServices &services);

} // namespace SettingsWindow
