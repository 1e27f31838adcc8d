#include "app/Workspaces.h"

#include "app/AppServices.h"
#include "app/PlaceholderWorkspaces.h"
#include "images/ImageLibraryView.h"

namespace Workspaces {

QWidget *makeSalons(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
{
    return new SalonsPlaceholderWorkspace(*services.navigation, std::move(draftFlag), parent);
}

QWidget *makeImages(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
{
    return new ImageLibraryView(services, std::move(draftFlag), parent);
}

QWidget *makeDistinctions(const AppServices &services, QWidget *parent)
{
    return new DistinctionsPlaceholderWorkspace(*services.navigation, parent);
}

} // namespace Workspaces
