/*
 * Builds the widget for each main-window section, parented to the given widget. Salons shows a
 * SalonsView when the services hold a record store, else a placeholder. Images always shows the
 * image library. Distinctions gets a storage under the key "main" and any summary made earlier.
 */
#include "app/Workspaces.h"

#include "app/AppServices.h"
#include "distinctions/shell/DistinctionsView.h"
#include "images/ImageLibraryView.h"
#include "platform/ContentUnavailableView.h"
#include "platform/SceneStorage.h"
#include "salons/SalonsView.h"
#include "workspaces/AppNavigationState.h"

namespace Workspaces {

QWidget *makeSalons(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
{
    // SalonsView needs the record store held by the services' container.
    if (services.container)
        return new SalonsView(services, std::move(draftFlag), parent);
    // Without a record store (a window built for a test of the shell) there is nothing to list.
    services.navigation->setHasSelectedSalon(false);
    auto *empty = new ContentUnavailableView(QStringLiteral("No Salon Selected"), QStringLiteral("building.2"),
                                             QStringLiteral("Create a salon or select one from the list."), parent);
    empty->setObjectName(QStringLiteral("salonsWorkspace"));
    return empty;
}

QWidget *makeImages(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
{
    return new ImageLibraryView(services, std::move(draftFlag), parent);
}

QWidget *makeDistinctions(const AppServices &services, DistinctionsSummaryAhead *ahead, QWidget *parent)
{
    // The view takes ownership of the scene storage. `ahead` may be null when no summary was made
    // beforehand.
    return new DistinctionsView(services, std::make_unique<SceneStorage>(QStringLiteral("main")), parent, ahead);
}

} // namespace Workspaces
