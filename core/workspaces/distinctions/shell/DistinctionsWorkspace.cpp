/*
 * Maps the two Distinctions workspaces to their stored raw values, sidebar labels, icon names and
 * headers, and converts to and from the app-level navigation enum through that shared raw value.
 * The label, icon and header functions test only for leagueTables, so any other value gets the
 * Progress texts.
 */
#include "workspaces/distinctions/shell/DistinctionsWorkspace.h"

QString rawValue(DistinctionsWorkspace workspace)
{
    switch (workspace) {
    case DistinctionsWorkspace::progress: return QStringLiteral("Progress");
    case DistinctionsWorkspace::leagueTables: return QStringLiteral("League Tables");
    }
    // Reached only for a value outside the two enumerators.
    return {};
}

template <> const QList<DistinctionsWorkspace> &allCases<DistinctionsWorkspace>()
{
    // Built once on first call and kept in declaration order, Progress before League Tables.
    static const QList<DistinctionsWorkspace> cases{DistinctionsWorkspace::progress,
                                                    DistinctionsWorkspace::leagueTables};
    return cases;
}

QString buttonLabel(DistinctionsWorkspace workspace)
{
    return workspace == DistinctionsWorkspace::leagueTables ? QStringLiteral("League Table")
                                                            : QStringLiteral("Progress");
}

QString systemImage(DistinctionsWorkspace workspace)
{
    return workspace == DistinctionsWorkspace::leagueTables ? QStringLiteral("list.number")
                                                            : QStringLiteral("chart.bar.doc.horizontal");
}

QString sidebarHeader(DistinctionsWorkspace workspace)
{
    return workspace == DistinctionsWorkspace::leagueTables ? QStringLiteral("League Tables")
                                                            : QStringLiteral("Distinctions");
}

AppDistinctionsWorkspace toAppDistinctionsWorkspace(DistinctionsWorkspace workspace)
{
    // The conversion works only because both enums share raw values, such as "League Tables"; a
    // raw value the app enum does not know falls back to progress.
    return fromRawValue<AppDistinctionsWorkspace>(rawValue(workspace)).value_or(AppDistinctionsWorkspace::progress);
}

DistinctionsWorkspace fromAppDistinctionsWorkspace(AppDistinctionsWorkspace workspace)
{
    // The same round trip in reverse, through the app enum's raw value; an unmatched value again
    // lands on progress.
    return fromRawValue<DistinctionsWorkspace>(rawValue(workspace)).value_or(DistinctionsWorkspace::progress);
}
