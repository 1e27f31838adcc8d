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
// the changes are settled as for Quit; when refused, they are settled without asking (see
// settleWithoutAsking). Returns false when the user chose to keep the application running, so the
// session's end is to be cancelled.
bool settleAtSessionEnd(const AppServices &services, const std::function<bool()> &mayInteract);
// Settles the unsaved changes of every edit session when the application ends and nobody can be
// asked: with the alert gate shut meanwhile, each is stored as "Save" stores it, whatever its
// save asks is answered as an alert closed without a choice (so no import is started in the
// user's name), and one that cannot be stored is dropped. Every alert a save raised, what was
// stored and what could not be are written to the gate's log (standard error). Afterwards no
// session holds unsaved changes, so the windows close without asking.
void settleWithoutAsking(const AppServices &services);
// A termination signal asks the application to end, as the desktop's session end does when it
// allows no alert: the alert gate is shut for good, an alert or file panel that runs a loop of its
// own is closed as if cancelled, and once control is back in the application's own loop the
// unsaved work is settled without asking and every window closes, which ends the application.
void endOnTermination(const AppServices &services);

} // namespace AppActions
