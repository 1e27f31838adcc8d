#include "app/AppActions.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/AppServices.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "dates/DateField.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "platform/AlertGate.h"
#include "platform/AlertPresenter.h"
#include "platform/BusyIndicator.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/VelorineCommandRules.h"

namespace {

// Alerts where there is nobody to show them to: each is closed without a choice.
class Unanswered : public AlertPresenter
{
public:
    int runModal(const AlertRequest &) override { return -1; }
};

} // namespace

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
    // What is being typed is part of the work settled; a date refused keeps the application
    // open, with its reason shown.
    if (!DateField::finishFocusedTyping())
        return false;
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
    DateField::finishFocusedTyping();
    if (!services.unsavedWork || !services.unsavedWork->hasUnsavedChanges())
        return true;
    if (!mayInteract()) {
        settleWithoutAsking(services);
        return true;
    }
    return settleUnsavedWork(services);
}

void settleWithoutAsking(const AppServices &services)
{
    DateField::finishFocusedTyping();
    if (!services.unsavedWork || !services.unsavedWork->hasUnsavedChanges())
        return;
    std::optional<AlertGate::Shut> shut;
    if (services.alertGate)
        shut.emplace(*services.alertGate);
    // Without a gate the saves' alerts go where the application's go.
    Unanswered unanswered;
    AlertPresenter &alerts = services.alertGate ? *services.alertGate
                             : services.alerts  ? *services.alerts
                                                : unanswered;
    const UnsavedWorkRegistry::SettledWithoutAsking settled =
        services.unsavedWork->settleWithoutAsking(alerts);
    const auto log = [&](const QString &line) {
        if (services.alertGate)
            services.alertGate->log(line);
        else
            QTextStream(stderr) << line << Qt::endl;
    };
    for (const QString &subject : settled.stored)
        log(QStringLiteral("Velorine was ended without leave to ask and saved the changes to %1.")
                .arg(subject));
    for (const QString &subject : settled.dropped)
        log(QStringLiteral("Velorine was ended without leave to ask and could not save the changes to %1; "
                           "they were not kept.")
                .arg(subject));
}

namespace {

// Closes the alerts and file panels that run a loop of their own (application-modal dialogs), as
// if cancelled. Sheets, modal to their window only, stay: their work is settled with the rest.
void closeDialogsWithLoopsOfTheirOwn()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->windowModality() == Qt::ApplicationModal)
            dialog->reject();
    }
}

void finishTermination(const AppServices &services, int turnsLeft)
{
    // The dialogs closed give control back to their callers, which leave their loops: the work is
    // settled from the application's own loop, once they have (or after a second at the latest).
    if (QThread::currentThread()->loopLevel() > 1 && turnsLeft > 0) {
        closeDialogsWithLoopsOfTheirOwn();
        QTimer::singleShot(20, qApp, [services, turnsLeft] { finishTermination(services, turnsLeft - 1); });
        return;
    }
    settleWithoutAsking(services);
    closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace

void endOnTermination(const AppServices &services)
{
    if (services.alertGate)
        services.alertGate->setShut(true);
    // Work running beside the windows (a backup) stops where it is and leaves nothing written.
    BusyIndicator::cancelWaits();
    closeDialogsWithLoopsOfTheirOwn();
    QTimer::singleShot(0, qApp, [services] { finishTermination(services, 50); });
}

} // namespace AppActions
