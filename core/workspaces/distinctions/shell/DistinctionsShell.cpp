/*
 * Reads and changes the Distinctions window's stored choices and keeps them in step with the
 * shared navigation state. It also answers fixed layout questions for each federation in the
 * Progress workspace. The choice functions write the stored texts they are given. The sidebar
 * actions then set the navigation state's current values, and the menu actions consume its pending
 * requests.
 */
#include "workspaces/distinctions/shell/DistinctionsShell.h"

#include <algorithm>

#include "workspaces/AppNavigationState.h"

DistinctionsSection DistinctionsChoices::selectedSection() const
{
    // A text that names no section reads as FIAP but is not rewritten, so the stored text stays as
    // it was.
    return fromRawValue<DistinctionsSection>(selectedSectionRawValue).value_or(DistinctionsSection::fiap);
}

DistinctionsWorkspace DistinctionsChoices::workspace() const
{
    // Any text other than the League Tables value, including an unreadable one, reads as Progress.
    return fromRawValue<DistinctionsWorkspace>(workspaceRawValue) == DistinctionsWorkspace::leagueTables
        ? DistinctionsWorkspace::leagueTables
        : DistinctionsWorkspace::progress;
}

namespace DistinctionsShell {

bool selectSection(DistinctionsChoices &choices, DistinctionsSection section, AppNavigationState &navigation)
{
    // Section rows act only in Progress; in League Tables both the stored section and the
    // navigation state are left unchanged.
    if (choices.workspace() == DistinctionsWorkspace::leagueTables)
        return false;
    choices.selectedSectionRawValue = rawValue(section);
    navigation.setCurrentDistinctionSection(toAppDistinctionSection(section));
    return true;
}

void selectWorkspace(DistinctionsChoices &choices, DistinctionsWorkspace workspace, AppNavigationState &navigation)
{
    choices.workspaceRawValue = rawValue(workspace);
    navigation.setCurrentDistinctionsWorkspace(toAppDistinctionsWorkspace(workspace));
}

bool applyNavigationRequest(DistinctionsChoices &choices, AppNavigationState &navigation)
{
    bool applied = false;
    if (const std::optional<AppDistinctionsWorkspace> workspace = navigation.requestedDistinctionsWorkspace()) {
        choices.workspaceRawValue = rawValue(*workspace);
        navigation.setRequestedDistinctionsWorkspace(std::nullopt);
        applied = true;
    }
    if (const std::optional<AppDistinctionSection> section = navigation.requestedDistinctionSection()) {
        // A section request overrides a workspace request applied just above, because a federation
        // is shown only in Progress: asking for League Tables and IAAP together ends in Progress
        // with IAAP.
        choices.workspaceRawValue = rawValue(DistinctionsWorkspace::progress);
        choices.selectedSectionRawValue = rawValue(*section);
        navigation.setRequestedDistinctionSection(std::nullopt);
        applied = true;
    }
    return applied;
}

std::optional<ProgressHeader> progressHeader(DistinctionsSection section)
{
    switch (section) {
    case DistinctionsSection::psa:
        return ProgressHeader{QStringLiteral("PSA Star Ratings"),
                              QStringLiteral("Star progress calculated separately for each PSA path."),
                              QStringLiteral("Review PSA Star Application"), QStringLiteral("Review\nApplication"),
                              QStringLiteral("star.leadinghalf.filled")};
    case DistinctionsSection::iaap:
        return ProgressHeader{QStringLiteral("IAAP Progress"), QStringLiteral("Career progress and honours."), {}, {}, {}};
    case DistinctionsSection::ukicpg:
        return ProgressHeader{QStringLiteral("UKICPG Progress"),
                              QStringLiteral("UKICPG acceptances, awards and level progression."),
                              {},
                              {},
                              {}};
    case DistinctionsSection::fiap:
    case DistinctionsSection::gpu:
    case DistinctionsSection::bpe: return std::nullopt;
    }
    // Reached only for a value outside the enumerators, which gets no header.
    return std::nullopt;
}

ProgressColumnRule progressColumnRule(DistinctionsSection section)
{
    return section == DistinctionsSection::iaap || section == DistinctionsSection::ukicpg ? ProgressColumnRule::filling
                                                                                          : ProgressColumnRule::scrolling;
}

std::optional<int> progressCardHeight(DistinctionsSection section, int areaHeight)
{
    // A negative area height counts as 0, which leaves each fixed card at its 650 minimum; an area
    // of 900 gives 856 for FIAP and GPU and 770 for PSA.
    const int height = std::max(areaHeight, 0);
    switch (section) {
    case DistinctionsSection::fiap:
    case DistinctionsSection::gpu: return std::max(height - 44, 650);
    case DistinctionsSection::psa: return std::max(height - 130, 650);
    case DistinctionsSection::iaap:
    case DistinctionsSection::ukicpg:
    case DistinctionsSection::bpe: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace DistinctionsShell
