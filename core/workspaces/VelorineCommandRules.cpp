/*
 * Each rule reads only the navigation state it is given and answers at once, keeping nothing
 * between calls, so a menu can ask again whenever it refreshes. Every enabling rule except section
 * selection answers false while a salon or image draft is open; the check-mark rules only compare
 * the shown section and workspace.
 */
#include "workspaces/VelorineCommandRules.h"

namespace VelorineCommandRules {

bool canStartNewItem(const AppNavigationState &navigation)
{
    return !navigation.isDraftOpen();
}

bool canActOnSelectedSalon(const AppNavigationState &navigation)
{
    return navigation.selectedSection() == AppSection::salons && navigation.hasSelectedSalon() &&
           !navigation.isDraftOpen();
}

bool canActOnSelectedImage(const AppNavigationState &navigation)
{
    return navigation.selectedSection() == AppSection::images && navigation.hasSelectedImage() &&
           !navigation.isDraftOpen();
}

bool canSelectSection(const AppNavigationState &navigation)
{
    return navigation.canChangeSection();
}

bool isSectionChecked(const AppNavigationState &navigation, AppSection section)
{
    return navigation.selectedSection() == section;
}

bool canOpenDistinction(const AppNavigationState &navigation)
{
    // League Tables counts as shown only with both the Distinctions section and that workspace
    // current; in Progress, or in another section, federation items stay enabled.
    const bool leagueTablesShown =
        navigation.selectedSection() == AppSection::distinctions &&
        navigation.currentDistinctionsWorkspace() == AppDistinctionsWorkspace::leagueTables;
    return !navigation.isDraftOpen() && !leagueTablesShown;
}

bool isDistinctionChecked(const AppNavigationState &navigation, AppDistinctionSection section)
{
    // Only the Progress workspace marks a federation, so under League Tables no federation item is
    // checked even though a federation is current.
    return navigation.selectedSection() == AppSection::distinctions &&
           navigation.currentDistinctionsWorkspace() == AppDistinctionsWorkspace::progress &&
           navigation.currentDistinctionSection() == section;
}

bool isDistinctionsWorkspaceChecked(const AppNavigationState &navigation, AppDistinctionsWorkspace workspace)
{
    return navigation.selectedSection() == AppSection::distinctions &&
           navigation.currentDistinctionsWorkspace() == workspace;
}

void selectSection(AppNavigationState &navigation, AppSection section)
{
    navigation.selectSection(section);
}

void finishNewDatabase(AppNavigationState &navigation, const std::optional<QString> &safetyBackupLocation,
                       bool resetStarted)
{
    // The backup location is tested first: with one, the reset is ended whatever resetStarted
    // says; without one and with resetStarted false, nothing changes.
    if (safetyBackupLocation)
        navigation.endDatabaseReset();
    else if (resetStarted)
        navigation.setIsDatabaseResetInProgress(false);
}

} // namespace VelorineCommandRules
