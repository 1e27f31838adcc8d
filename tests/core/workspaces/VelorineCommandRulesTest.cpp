/*
 * Tests how VelorineCommandRules changes AppNavigationState. Finishing a new database depends on
 * whether the reset began and whether a result came back; selecting a section respects the lock
 * and posts no command; the federation menu items are enabled or checked depending on the section
 * shown.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "workspaces/VelorineCommandRules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets a section, both selections, a requested image and a pending command, so each test can see
// which of them a rule clears or keeps.
void openEverything(AppNavigationState &state)
{
    state.setSelectedSection(AppSection::images);
    state.setHasSelectedSalon(true);
    state.setHasSelectedImage(true);
    state.setRequestedImageID(u"I1"_s);
    state.setCommandRequest(AppCommandRequest::make(AppCommand::renameImage));
}

TEST(VelorineCommandRules, NewDatabaseCancelledBeforeTheResetLeavesTheStateUntouched)
{
    AppNavigationState state;
    openEverything(state);
    const auto request = state.commandRequest();
    // The third argument false says the reset never began, so nothing changes even though no
    // result came back.
    VelorineCommandRules::finishNewDatabase(state, std::nullopt, false);
    EXPECT_EQ(state.selectedSection(), AppSection::images);
    EXPECT_EQ(state.commandRequest(), request);
    EXPECT_EQ(state.requestedImageID(), u"I1"_s);
    EXPECT_TRUE(state.hasSelectedImage());
}

TEST(VelorineCommandRules, NewDatabaseCompletedEndsTheReset)
{
    AppNavigationState state;
    openEverything(state);
    state.beginDatabaseReset();
    // With the reset begun and a result given, the state returns to the salons section with no
    // selection, command request or requested image.
    VelorineCommandRules::finishNewDatabase(state, u"/tmp/backup.velorinebackup"_s, true);
    EXPECT_FALSE(state.isDatabaseResetInProgress());
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
    EXPECT_FALSE(state.commandRequest() || state.requestedImageID());
    EXPECT_FALSE(state.hasSelectedSalon() || state.hasSelectedImage());
}

TEST(VelorineCommandRules, NewDatabaseFailedAfterTheResetBeganOnlyLowersTheFlag)
{
    AppNavigationState state;
    openEverything(state);
    state.beginDatabaseReset();
    // Something sets state while the reset placeholder is shown; it must be kept as it is.
    state.setCurrentDistinctionSection(AppDistinctionSection::ukicpg);
    state.setHasSelectedSalon(true);
    // With no result after the reset began, only the in-progress flag drops, and section changes
    // are allowed again.
    VelorineCommandRules::finishNewDatabase(state, std::nullopt, true);
    EXPECT_FALSE(state.isDatabaseResetInProgress());
    EXPECT_TRUE(state.hasSelectedSalon());
    EXPECT_EQ(state.currentDistinctionSection(), AppDistinctionSection::ukicpg);
    EXPECT_TRUE(state.canChangeSection());
}

TEST(VelorineCommandRules, SelectSectionActsOnlyWhenUnlockedAndPostsNothing)
{
    AppNavigationState state;
    VelorineCommandRules::selectSection(state, AppSection::distinctions);
    EXPECT_EQ(state.selectedSection(), AppSection::distinctions);
    EXPECT_FALSE(state.commandRequest());

    // Editing an image draft locks section changes, so this request is ignored.
    state.setIsEditingImageDraft(true);
    VelorineCommandRules::selectSection(state, AppSection::salons);
    EXPECT_EQ(state.selectedSection(), AppSection::distinctions);
}

TEST(VelorineCommandRules, FederationItemsAreDisabledOnlyWhileLeagueTablesIsShown)
{
    AppNavigationState state;
    state.setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    // League Tables is remembered but another section is shown: the federations stay available.
    EXPECT_TRUE(VelorineCommandRules::canOpenDistinction(state));
    state.setSelectedSection(AppSection::distinctions);
    // Once League Tables is both remembered and shown, opening a distinction is disabled and no
    // federation section reads as checked.
    EXPECT_FALSE(VelorineCommandRules::canOpenDistinction(state));
    EXPECT_TRUE(
        VelorineCommandRules::isDistinctionsWorkspaceChecked(state, AppDistinctionsWorkspace::leagueTables));
    for (AppDistinctionSection section : allCases<AppDistinctionSection>())
        EXPECT_FALSE(VelorineCommandRules::isDistinctionChecked(state, section));
}

} // namespace
