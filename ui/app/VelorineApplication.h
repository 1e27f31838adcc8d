#pragma once

// The application: opens the record store, applies a staged restore, creates the long-lived
// objects (navigation state, backup service, model container) and opens the main window. It is
// the only place that opens the store and the only place that stops the application on an error.

#include <memory>

#include "app/AppServices.h"

class AlertGate;
class AlertPresenter;
class MainWindow;
class ModelContainer;
class QtAlertPresenter;
class QtBusyIndicator;
class SalonDatabaseBackupManager;
class QtFilePanelPresenter;
class SingleInstanceGuard;
class TerminationSignalWatcher;
class UnsavedWorkRegistry;
class WindowFit;

class VelorineApplication
{
public:
    struct Options {
        // Shows the Welcome sheet whatever the stored preference says.
        bool forceWelcomeForTesting = false;
        // Shows every alert through this presenter instead of message boxes (tests script them).
        AlertPresenter *alertsForTesting = nullptr;
    };

    VelorineApplication();
    explicit VelorineApplication(Options options);
    ~VelorineApplication();

    // Runs the start-up in order and shows the main window: makes new files private, takes the
    // application folder's lock (a second copy asks the running one to come to the front and
    // stops), prints the store's location, opens the store, applies a staged restore, then builds
    // the windows. A restore left staged because the current records could not be backed up
    // first is explained in an alert over the main window once it is shown. On a store that
    // cannot be opened or restored it writes the report to standard error (and shows it in an
    // alert when there is a display) and returns false. After false the caller exits with
    // exitCode(). The main window is painted with the records it shows while the store's
    // integrity check may still run; the check's verdict is awaited once the window has painted
    // (or five seconds after it was shown, when it has not painted by then), before it handles any
    // input, and the rest of the entries are read then (a failed check, or a
    // failure to read them, is reported as one of opening the store, takes the window away and
    // ends the application with status 1). Once the window is shown, a termination signal (SIGTERM)
    // ends the application as the desktop's session end does when it allows no alert
    // (AppActions::endOnTermination).
    bool start();

    // The status to exit with after start() returned false: 0 when another copy is running (it
    // was asked to come to the front), 1 after a fatal error.
    int exitCode() const { return m_exitCode; }

    MainWindow *mainWindow() const { return m_mainWindow.get(); }

    // Run by exit() while the application runs after a successful start (Qt's X11 platform ends
    // the process that way when the display connection breaks): on the main thread, what was
    // typed is stored as a termination signal stores it (AppActions::settleWithoutAsking, with
    // no alert shown and each outcome written to standard error), then the store and the lock are
    // closed, leaving neither the marker of an open store nor the lock behind.
    void settleAtExit();
    const AppServices &services() const { return m_services; }

private:
    Options m_options;
    int m_exitCode = 1;
    std::unique_ptr<SingleInstanceGuard> m_instanceGuard;
    std::unique_ptr<WindowFit> m_windowFit;
    AppServices m_services;
    std::unique_ptr<AppNavigationState> m_navigation;
    std::unique_ptr<UnsavedWorkRegistry> m_unsavedWork;
    std::unique_ptr<QtAlertPresenter> m_alerts;
    std::unique_ptr<AlertGate> m_alertGate;
    std::unique_ptr<QtFilePanelPresenter> m_filePanels;
    std::unique_ptr<QtBusyIndicator> m_busy;
    std::unique_ptr<SalonDatabaseBackupManager> m_backupManager;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<WindowRegistry> m_windows;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<TerminationSignalWatcher> m_termination;
};
