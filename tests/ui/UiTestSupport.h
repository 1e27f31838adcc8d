#pragma once

// The application's services for window tests: temporary defaults, scripted alerts (behind the
// alert gate, as the application's are, whose log lines are kept) and panels, and a private window
// registry and notification centre.

#include <QTemporaryDir>
#include <memory>

#include "app/AppServices.h"
#include "app/AppWindows.h"
#include "platform/AlertGate.h"
#include "platform/NotificationCenter.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "platform/WindowRegistry.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/UnsavedWork.h"

struct TestServices {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    ScriptedAlertPresenter alerts;
    QStringList loggedLines;
    AlertGate alertGate{alerts, [this](const QString &line) { loggedLines.append(line); }};
    ScriptedFilePanelPresenter filePanels;
    WindowRegistry windows;
    NotificationCenter notifications;
    UnsavedWorkRegistry unsavedWork;
    // An empty record store of its own, for the workspaces.
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(folder.filePath(QStringLiteral("VelorineV2.store")), nullptr);

    TestServices() { AppWindows::registerAll(windows, services()); }

    AppServices services()
    {
        AppServices result;
        result.navigation = &navigation;
        result.container = container.get();
        result.alerts = &alertGate;
        result.alertGate = &alertGate;
        result.filePanels = &filePanels;
        result.windows = &windows;
        result.defaults = &defaults;
        result.notifications = &notifications;
        result.unsavedWork = &unsavedWork;
        return result;
    }
};
