#pragma once

// The long-lived objects of the application that the windows are built with. The application
// creates each once at start-up and keeps it for its whole run; the windows only borrow them.

class AlertGate;
class AlertPresenter;
class AppNavigationState;
class BusyIndicator;
class FilePanelPresenter;
class ModelContainer;
class NotificationCenter;
class SalonDatabaseBackupManager;
class UnsavedWorkRegistry;
class UserDefaults;
class WindowRegistry;

struct AppServices {
    AppNavigationState *navigation = nullptr;
    ModelContainer *container = nullptr;
    SalonDatabaseBackupManager *backupManager = nullptr;
    AlertPresenter *alerts = nullptr;
    // The gate every alert passes through (`alerts` is the gate where there is one): shut when the
    // application ends with nobody to answer.
    AlertGate *alertGate = nullptr;
    FilePanelPresenter *filePanels = nullptr;
    WindowRegistry *windows = nullptr;
    UserDefaults *defaults = nullptr;
    NotificationCenter *notifications = nullptr;
    // The edit sessions with changes not stored yet, settled before the application ends.
    UnsavedWorkRegistry *unsavedWork = nullptr;
    // The wait cursor and progress window shown while work runs on the main thread.
    BusyIndicator *busy = nullptr;
};
