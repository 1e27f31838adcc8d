#pragma once

// The application: opens the record store, applies a staged restore, creates the long-lived
// objects (navigation state, backup service, model container) and opens the main window. It is
// the only place that opens the store and the only place that stops the application on an error.

#include <memory>

#include "app/AppServices.h"

class MainWindow;
class ModelContainer;
class QtAlertPresenter;
class SalonDatabaseBackupManager;
class QtFilePanelPresenter;

class VelorineApplication
{
public:
    struct Options {
        // Shows the Welcome sheet whatever the stored preference says.
        bool forceWelcomeForTesting = false;
    };

    VelorineApplication();
    explicit VelorineApplication(Options options);
    ~VelorineApplication();

    // Runs the start-up in order and shows the main window: prints the store's location, opens
    // the store, applies a staged restore, then builds the windows. On a store that cannot be
    // opened or restored it writes the report to standard error (and shows it in an alert when
    // there is a display) and returns false; the caller then exits with a failure status.
    bool start();

    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    const AppServices &services() const { return m_services; }

private:
    Options m_options;
    AppServices m_services;
    std::unique_ptr<AppNavigationState> m_navigation;
    std::unique_ptr<QtAlertPresenter> m_alerts;
    std::unique_ptr<QtFilePanelPresenter> m_filePanels;
    std::unique_ptr<SalonDatabaseBackupManager> m_backupManager;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<WindowRegistry> m_windows;
    std::unique_ptr<MainWindow> m_mainWindow;
};
