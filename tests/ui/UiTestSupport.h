#pragma once

// The application's services for window tests: temporary defaults, scripted alerts and panels,
// and a private window registry and notification centre.

#include <QTemporaryDir>

#include "app/AppServices.h"
#include "app/AppWindows.h"
#include "platform/NotificationCenter.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "platform/WindowRegistry.h"
#include "workspaces/AppNavigationState.h"

struct TestServices {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter filePanels;
    WindowRegistry windows;
    NotificationCenter notifications;

    TestServices() { AppWindows::registerAll(windows, services()); }

    AppServices services()
    {
        AppServices result;
        result.navigation = &navigation;
        result.alerts = &alerts;
        result.filePanels = &filePanels;
        result.windows = &windows;
        result.defaults = &defaults;
        result.notifications = &notifications;
        return result;
    }
};
