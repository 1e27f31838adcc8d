#include "app/AppActions.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "app/AppServices.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "platform/AlertPresenter.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/VelorineCommandRules.h"

namespace AppActions {

void startWorkbookImport(const AppServices &services)
{
    // Once its review window is open the window owns the coordinator; otherwise it ends here.
    auto *coordinator =
        new FIAPPixorooImportCoordinator(*services.container, *services.backupManager, *services.alerts,
                                         *services.filePanels, services.unsavedWork);
    coordinator->setBusyIndicator(services.busy);
    if (!coordinator->start())
        delete coordinator;
}

void startCSVImport(const AppServices &services)
{
    VelorineCSVImportCoordinator coordinator(*services.container, *services.alerts, *services.filePanels,
                                             services.unsavedWork);
    coordinator.setBusyIndicator(services.busy);
    coordinator.start();
}

void backUpDatabase(const AppServices &services)
{
    services.backupManager->backUpDatabase(*services.container);
}

void restoreDatabase(const AppServices &services)
{
    services.backupManager->restoreDatabase(std::nullopt, false);
}

void restoreAutomaticBackup(const AppServices &services)
{
    services.backupManager->restoreAutomaticBackup();
}

void startNewDatabase(const AppServices &services)
{
    // A new database ends every section and the edits open in them.
    if (!services.navigation->settleSectionsEnding(allCases<AppSection>()))
        return;
    QPointer<AppNavigationState> navigation(services.navigation);
    services.backupManager->startNewDatabase(
        *services.container, *services.navigation, [navigation](const NewDatabaseOutcome &outcome) {
            if (navigation)
                VelorineCommandRules::finishNewDatabase(*navigation, outcome.safetyBackupLocation,
                                                        outcome.resetStarted);
        });
}

bool settleUnsavedWork(const AppServices &services)
{
    if (!services.unsavedWork || !services.alerts)
        return true;
    return services.unsavedWork->settleBeforeQuitting(*services.alerts);
}

bool closeAllWindows()
{
    QApplication::closeAllWindows();
    // The windows Qt closes are the shown top-level ones; one still shown refused.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return window->isVisible() && window->windowType() != Qt::Desktop &&
               !window->testAttribute(Qt::WA_DontShowOnScreen);
    });
}

void quit(const AppServices &services)
{
    // Asked before any window closes: closing a sheet or a review window on its own would drop
    // what it holds.
    if (!settleUnsavedWork(services))
        return;
    closeAllWindows();
}

bool settleAtSessionEnd(const AppServices &services, const std::function<bool()> &mayInteract)
{
    if (!services.unsavedWork || !services.unsavedWork->hasUnsavedChanges())
        return true;
    if (!mayInteract())
        return true;
    return settleUnsavedWork(services);
}

} // namespace AppActions
