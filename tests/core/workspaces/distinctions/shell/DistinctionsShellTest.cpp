/*
 * Tests DistinctionsShell's static helpers. They apply navigation requests and sidebar actions to
 * DistinctionsChoices, which keep the workspace and section as raw strings, and they answer fixed
 * layout questions about progress cards. A pending request is consumed once applied, and the
 * sidebar writes both the choice and the navigation's current section or workspace.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/shell/DistinctionsShell.h"

TEST(DistinctionsShell, ASectionRequestShowsProgressAndClearsBothRequests)
{
    AppNavigationState navigation;
    DistinctionsChoices choices{QStringLiteral("FIAP"), QStringLiteral("League Tables")};
    // A section request switches the workspace to Progress as well, and applying it clears both
    // pending requests.
    navigation.openDistinction(AppDistinctionSection::psa);
    EXPECT_TRUE(DistinctionsShell::applyNavigationRequest(choices, navigation));
    EXPECT_EQ(choices.workspaceRawValue, QStringLiteral("Progress"));
    EXPECT_EQ(choices.selectedSectionRawValue, QStringLiteral("PSA"));
    EXPECT_EQ(navigation.requestedDistinctionSection(), std::nullopt);
    EXPECT_EQ(navigation.requestedDistinctionsWorkspace(), std::nullopt);

    // Both pending: the section request wins.
    navigation.setRequestedDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    navigation.setRequestedDistinctionSection(AppDistinctionSection::gpu);
    // With both requests pending, the section one decides, so the workspace becomes Progress and
    // not League Tables.
    DistinctionsShell::applyNavigationRequest(choices, navigation);
    EXPECT_EQ(choices.workspace(), DistinctionsWorkspace::progress);
    EXPECT_EQ(choices.selectedSection(), DistinctionsSection::gpu);

    navigation.openDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    DistinctionsShell::applyNavigationRequest(choices, navigation);
    EXPECT_EQ(choices.workspaceRawValue, QStringLiteral("League Tables"));
    // Nothing is pending any more, so applying again reports no change.
    EXPECT_FALSE(DistinctionsShell::applyNavigationRequest(choices, navigation));
}

TEST(DistinctionsShell, UnreadableChoicesFallBackWithoutBeingRewritten)
{
    // Raw values that do not match exactly, even when they differ only in case, read as fiap and
    // Progress, yet the stored strings are left as they were.
    DistinctionsChoices choices{QStringLiteral("fiap?"), QStringLiteral("league tables")};
    EXPECT_EQ(choices.selectedSection(), DistinctionsSection::fiap);
    EXPECT_EQ(choices.workspace(), DistinctionsWorkspace::progress);
    EXPECT_EQ(choices.selectedSectionRawValue, QStringLiteral("fiap?"));
    EXPECT_EQ(choices.workspaceRawValue, QStringLiteral("league tables"));
    EXPECT_EQ(DistinctionsChoices{}.selectedSection(), DistinctionsSection::fiap);
}

TEST(DistinctionsShell, SidebarActionsWriteTheChoiceAndTheCurrentNavigation)
{
    AppNavigationState navigation;
    DistinctionsChoices choices;
    // Selecting a section returns true and also sets the navigation's current section.
    EXPECT_TRUE(DistinctionsShell::selectSection(choices, DistinctionsSection::bpe, navigation));
    EXPECT_EQ(choices.selectedSectionRawValue, QStringLiteral("BPE"));
    EXPECT_EQ(navigation.currentDistinctionSection(), AppDistinctionSection::bpe);

    DistinctionsShell::selectWorkspace(choices, DistinctionsWorkspace::leagueTables, navigation);
    EXPECT_EQ(choices.workspaceRawValue, QStringLiteral("League Tables"));
    EXPECT_EQ(navigation.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::leagueTables);
    // The federation rows do nothing in League Tables.
    EXPECT_FALSE(DistinctionsShell::selectSection(choices, DistinctionsSection::psa, navigation));
    EXPECT_EQ(choices.selectedSectionRawValue, QStringLiteral("BPE"));
    EXPECT_EQ(navigation.currentDistinctionSection(), AppDistinctionSection::bpe);
}

TEST(DistinctionsShell, ProgressCardsHaveTheirFixedHeights)
{
    struct Case {
        int area;
        std::optional<int> fiap, gpu, psa;
    };
    // An area of 500 and a negative area both give 650 for each card, while 1000 gives 956 for
    // fiap and gpu and 870 for psa.
    for (const Case &c : {Case{500, 650, 650, 650}, Case{1000, 956, 956, 870}, Case{-20, 650, 650, 650}}) {
        SCOPED_TRACE(c.area);
        EXPECT_EQ(DistinctionsShell::progressCardHeight(DistinctionsSection::fiap, c.area), c.fiap);
        EXPECT_EQ(DistinctionsShell::progressCardHeight(DistinctionsSection::gpu, c.area), c.gpu);
        EXPECT_EQ(DistinctionsShell::progressCardHeight(DistinctionsSection::psa, c.area), c.psa);
    }
    // The bpe card has no fixed height.
    EXPECT_EQ(DistinctionsShell::progressCardHeight(DistinctionsSection::bpe, 1000), std::nullopt);
    EXPECT_EQ(DistinctionsShell::progressColumnRule(DistinctionsSection::iaap), DistinctionsShell::ProgressColumnRule::filling);
    EXPECT_EQ(DistinctionsShell::progressColumnRule(DistinctionsSection::bpe), DistinctionsShell::ProgressColumnRule::scrolling);
    // The fiap section has no header, psa has one with an action title, and iaap has a header
    // without an action.
    EXPECT_FALSE(DistinctionsShell::progressHeader(DistinctionsSection::fiap).has_value());
    EXPECT_EQ(DistinctionsShell::progressHeader(DistinctionsSection::psa)->actionTitle,
              QStringLiteral("Review PSA Star Application"));
    EXPECT_EQ(DistinctionsShell::progressHeader(DistinctionsSection::iaap)->actionTitle, std::nullopt);
}
