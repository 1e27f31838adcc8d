#pragma once

// What the menus and the Welcome sheet start outside the navigation state: the importers and the
// backup service's flows. Each runs on the main thread and shows its own alerts.

#include <functional>

struct AppServices;

namespace AppActions {

void startWorkbookImport(const AppServices &services);
void startCSVImport(const AppServices &services);

void backUpDatabase(const AppServices &services);
void restoreDatabase(const AppServices &services);
void restoreAutomaticBackup(const AppServices &services);
// Settles the unsaved edits of every section first (nothing happens when the user keeps them);
// then asks, backs up, clears the store behind the reset placeholder, and ends the navigation reset.
void startNewDatabase(const AppServices &services);

// Settles the unsaved changes of every edit session before the application ends (see
// UnsavedWorkRegistry::settleBeforeQuitting): true when it may end.
bool settleUnsavedWork(const AppServices &services);
// Closes every window, which ends the application. False when a window refused to close: it
// stays open, and the application goes on.
bool closeAllWindows();
// Quit: settles the unsaved changes, then closes every window, which ends the application. After
// "Cancel", or a save that failed, everything stays open as it was.
void quit(const AppServices &services);
// The desktop session is ending. Without unsaved changes nothing is asked and it may end. With
// them, mayInteract is asked (the session manager's permission to show an alert): when given,
// the changes are settled as for Quit; when refused, nothing can be asked and the session ends as
// the system decides. Returns false when the user chose to keep the application running, so the
// session's end is to be cancelled.
bool settleAtSessionEnd(const AppServices &services, const std::function<bool()> &mayInteract);

} // namespace AppActions
