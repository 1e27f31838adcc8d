#pragma once

// The two workspaces of the Distinctions section. The raw value is stored; the sidebar's button
// label of the league workspace is singular while its raw value and header are plural.

#include <QList>
#include <QString>

#include "models/RawValueEnum.h"
#include "workspaces/AppNavigationState.h"

enum class DistinctionsWorkspace { progress, leagueTables };

QString rawValue(DistinctionsWorkspace workspace);
template <> const QList<DistinctionsWorkspace> &allCases<DistinctionsWorkspace>();

// "Progress" or "League Table".
QString buttonLabel(DistinctionsWorkspace workspace);
QString systemImage(DistinctionsWorkspace workspace);
// The sidebar's header while the workspace is shown: "Distinctions" or "League Tables".
QString sidebarHeader(DistinctionsWorkspace workspace);

AppDistinctionsWorkspace toAppDistinctionsWorkspace(DistinctionsWorkspace workspace);
DistinctionsWorkspace fromAppDistinctionsWorkspace(AppDistinctionsWorkspace workspace);
