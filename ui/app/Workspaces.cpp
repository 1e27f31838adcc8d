#include "app/Workspaces.h"

#include "app/AppServices.h"
#include "app/PlaceholderWorkspaces.h"
#include "distinctions/DistinctionsView.h"
#include "platform/SceneStorage.h"

namespace Workspaces {

QWidget *makeSalons(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
{
    return new SalonsPlaceholderWorkspace(*services.navigation, std::move(draftFlag), parent);
}

QWidget *makeImages(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
{
    return new ImagesPlaceholderWorkspace(*services.navigation, std::move(draftFlag), parent);
}

QWidget *makeDistinctions(const AppServices &services, QWidget *parent)
{
    return new DistinctionsView(services, std::make_unique<SceneStorage>(QStringLiteral("main")), parent);
}

} // namespace Workspaces
