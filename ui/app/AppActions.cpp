#include "app/AppActions.h"

#include "app/AppServices.h"
#include "platform/AlertPresenter.h"

namespace AppActions {

namespace {

void notAvailable(const AppServices &services, const QString &title)
{
    services.alerts->showInformationalAlert(title, QStringLiteral("This part of Velorine is not available in this build."));
}

} // namespace

void startWorkbookImport(const AppServices &services)
{
    notAvailable(services, QStringLiteral("Import from FIAP App / Pixoroo"));
}

void startCSVImport(const AppServices &services)
{
    notAvailable(services, QStringLiteral("Import Velorine CSV"));
}

void backUpDatabase(const AppServices &services)
{
    notAvailable(services, QStringLiteral("Back Up Velorine Database"));
}

void restoreDatabase(const AppServices &services)
{
    notAvailable(services, QStringLiteral("Restore Velorine Database"));
}

void restoreAutomaticBackup(const AppServices &services)
{
    notAvailable(services, QStringLiteral("Restore Velorine Database"));
}

void startNewDatabase(const AppServices &services)
{
    notAvailable(services, QStringLiteral("START A NEW DATABASE?"));
}

} // namespace AppActions
