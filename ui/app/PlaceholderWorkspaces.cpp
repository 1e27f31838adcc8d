#include "app/PlaceholderWorkspaces.h"

#include <QVBoxLayout>

#include "platform/ContentUnavailableView.h"
#include "workspaces/AppNavigationState.h"

DistinctionsPlaceholderWorkspace::DistinctionsPlaceholderWorkspace(AppNavigationState &navigation,
                                                                   QWidget *parent)
    : QWidget(parent), m_navigation(navigation)
{
    setObjectName(QStringLiteral("distinctionsWorkspace"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&navigation, &AppNavigationState::requestedDistinctionSectionChanged, this,
            &DistinctionsPlaceholderWorkspace::applyRequests);
    connect(&navigation, &AppNavigationState::requestedDistinctionsWorkspaceChanged, this,
            &DistinctionsPlaceholderWorkspace::applyRequests);
    connect(&navigation, &AppNavigationState::currentDistinctionSectionChanged, this,
            &DistinctionsPlaceholderWorkspace::refresh);
    connect(&navigation, &AppNavigationState::currentDistinctionsWorkspaceChanged, this,
            &DistinctionsPlaceholderWorkspace::refresh);
    applyRequests();
    refresh();
}

void DistinctionsPlaceholderWorkspace::applyRequests()
{
    if (const auto workspace = m_navigation.requestedDistinctionsWorkspace()) {
        m_navigation.setCurrentDistinctionsWorkspace(*workspace);
        m_navigation.setRequestedDistinctionsWorkspace(std::nullopt);
    }
    if (const auto section = m_navigation.requestedDistinctionSection()) {
        m_navigation.setCurrentDistinctionSection(*section);
        m_navigation.setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace::progress);
        m_navigation.setRequestedDistinctionSection(std::nullopt);
    }
}

void DistinctionsPlaceholderWorkspace::refresh()
{
    const QString title =
        m_navigation.currentDistinctionsWorkspace() == AppDistinctionsWorkspace::leagueTables
            ? rawValue(AppDistinctionsWorkspace::leagueTables)
            : rawValue(m_navigation.currentDistinctionSection()) + QStringLiteral(" Progress");
    delete m_empty;
    m_empty = new ContentUnavailableView(
        title, QStringLiteral("rosette"),
        QStringLiteral("Distinction progress is not available in this build."), this);
    layout()->addWidget(m_empty);
}
