#pragma once

// What the menus and the Welcome sheet start outside the navigation state: the importers and the
// backup service's flows. Each runs on the main thread and shows its own alerts.

struct AppServices;

namespace AppActions {

void startWorkbookImport(const AppServices &services);
void startCSVImport(const AppServices &services);

void backUpDatabase(const AppServices &services);
void restoreDatabase(const AppServices &services);
void restoreAutomaticBackup(const AppServices &services);
// Asks, backs up, clears the store behind the reset placeholder, and ends the navigation reset.
void startNewDatabase(const AppServices &services);

} // namespace AppActions
