/*
 * Two section workspaces, each showing one empty-state view. Each reports no selection to the
 * shared navigation state on construction and keeps the draft flag binding it is given.
 */
#include "app/PlaceholderWorkspaces.h"

#include <QVBoxLayout>

#include "platform/ContentUnavailableView.h"
#include "workspaces/AppNavigationState.h"

namespace {

// Gives the workspace a vertical layout, parented to it, holding `content` as its only child.
void fill(QWidget *workspace, QWidget *content)
{
    auto *layout = new QVBoxLayout(workspace);
    // Zero margins let the content view reach the workspace's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

SalonsPlaceholderWorkspace::SalonsPlaceholderWorkspace(AppNavigationState &navigation,
                                                       DraftFlagBinding draftFlag, QWidget *parent)
    : QWidget(parent), m_draftFlag(std::move(draftFlag))
{
    setObjectName(QStringLiteral("salonsWorkspace"));
    // Reports no selected salon as soon as the workspace is made.
    navigation.setHasSelectedSalon(false);
    fill(this,
         new ContentUnavailableView(QStringLiteral("No Salons"), QStringLiteral("building.columns"),
                                    QStringLiteral("The salon list is not available in this build."), this));
}

ImagesPlaceholderWorkspace::ImagesPlaceholderWorkspace(AppNavigationState &navigation,
                                                       DraftFlagBinding draftFlag, QWidget *parent)
    : QWidget(parent), m_draftFlag(std::move(draftFlag))
{
    setObjectName(QStringLiteral("imagesWorkspace"));
    // Reports no selected image as soon as the workspace is made.
    navigation.setHasSelectedImage(false);
    fill(this, new ContentUnavailableView(
                   QStringLiteral("No Master Images"), QStringLiteral("photo.on.rectangle"),
                   QStringLiteral("The image library is not available in this build."), this));
}
