/*
 * Checks the IAAP summary panel that the progress card builds from salon entries: honour title,
 * next-honour text, points, badge, honour fraction, five event tiles split by salon scope and four
 * award counters. The first test covers an empty entry list. The second traces a few entries
 * through the scope split and checks that the per-scope summaries add up to the status totals. The
 * third builds the panel straight from a hand-made status to reach the fraction's edge cases and
 * the text at the top level. The last pins the level-name helpers used for badges and short
 * labels.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/iaap/IAAPLevelNames.h"
#include "workspaces/distinctions/iaap/IAAPProgressCardModel.h"

using namespace Qt::Literals::StringLiterals;

TEST(IAAPSummaryPanelModel, WithoutEntriesEverythingReadsZero)
{
    // An empty entry list still yields a full panel: the next honour is Novice, so a next
    // requirement exists.
    const IAAPProgressCardModel card({});
    const IAAPSummaryPanelModel &panel = card.panel();
    EXPECT_EQ(panel.honourTitle(), u"No Honour"_s);
    EXPECT_EQ(panel.workingTowardsText(), u"Working towards Novice (N IAAP)"_s);
    EXPECT_EQ(panel.pointsText(), u"0"_s);
    // With no honour the Novice badge is shown, as the level-name test below also shows.
    EXPECT_EQ(panel.badgeImageName(), u"IAAPNovice"_s);
    EXPECT_TRUE(panel.hasNextRequirement());
    EXPECT_EQ(panel.honourFraction(), 0.0);
    QStringList titles;
    for (const IAAPEventSummary &tile : panel.eventTiles()) {
        titles.append(tile.title);
        EXPECT_EQ(tile.points, 0);
        EXPECT_EQ(tile.eventsText(), u"0 events"_s);
    }
    // The tiles keep this order, Overall first, even when every count is zero.
    EXPECT_EQ(titles, QStringList({u"Overall"_s, u"International"_s, u"National"_s, u"Interclub"_s, u"Club"_s}));
    for (const IAAPAwardStatisticValue &tile : panel.awardStatistics())
        EXPECT_EQ(tile.value, 0);
}

TEST(IAAPSummaryPanelModel, PointsAndEventsSplitBySalonScopeAndSumToTheTotals)
{
    TestRecords records;
    SalonModel *international = records.salon({.hasIAAPPatronage = true, .iaapTypeValue = u"International"_s});
    SalonModel *club = records.salon({.hasIAAPPatronage = true, .iaapTypeValue = u"Club"_s});
    SalonModel *otherClub = records.salon({.hasIAAPPatronage = true, .iaapTypeValue = u"Club"_s});
    // Regional is a scope the panel does not know, so its entry must land in no scope tile.
    SalonModel *unknownScope = records.salon({.hasIAAPPatronage = true, .iaapTypeValue = u"Regional"_s});
    records.entry({.statusValue = u"IAAP Gold Medal"_s, .imageTypeValue = u"Pr"_s, .salon = international});
    records.entry({.statusValue = u"Trophy"_s, .salon = club});
    records.entry({.statusValue = u"Diploma"_s, .salon = club});
    records.entry({.statusValue = u"Certificate"_s, .salon = otherClub});
    records.entry({.statusValue = u"FIAP Gold Medal"_s, .salon = unknownScope});
    const IAAPProgressCardModel card(records.entries());
    const IAAPSummaryPanelModel &panel = card.panel();
    const QList<IAAPEventSummary> tiles = panel.eventTiles();
    ASSERT_EQ(tiles.size(), 5);
    // The IAAP gold medal in the one international salon is worth 60 points and counts one event.
    EXPECT_EQ(tiles.at(1), (IAAPEventSummary{u"International"_s, 60, 1}));
    EXPECT_EQ(tiles.at(2), (IAAPEventSummary{u"National"_s, 0, 0}));
    // Trophy and Certificate earn the base 2; a Diploma 2 + 2.
    EXPECT_EQ(tiles.at(4), (IAAPEventSummary{u"Club"_s, 8, 2}));
    // One event reads in the singular.
    EXPECT_EQ(tiles.at(1).eventsText(), u"1 event"_s);
    qint64 points = 0;
    qint64 events = 0;
    // The per-scope summaries are summed here so their points and events can be checked against
    // the status totals.
    for (const IAAPEventSummary &summary : panel.eventSummaries()) {
        points += summary.points;
        events += summary.events;
    }
    EXPECT_EQ(points, panel.status().totalPoints);
    // Overall is 60 + 8 = 68 over 3 events: three club entries in two salons count two events, and
    // the Regional entry adds nothing.
    EXPECT_EQ(tiles.at(0), (IAAPEventSummary{u"Overall"_s, 68, 3}));
    EXPECT_EQ(events, panel.overallEventCount());
    // Each statistic carries a label, a count and an icon name, in this fixed order.
    EXPECT_EQ(panel.awardStatistics(),
              (QList<IAAPAwardStatisticValue>{{u"Awards"_s, 2, u"trophy"_s},
                                         {u"Medals"_s, 1, u"medal"_s},
                                         {u"Gold medals"_s, 1, u"star.circle"_s},
                                         {u"Diplomas"_s, 1, u"bookmark"_s}}));
}

TEST(IAAPSummaryPanelModel, HonourFractionIsCappedAndBigNumbersAreNotGrouped)
{
    // The panel is built from a status directly, with no entries, so points and requirement can be
    // set to edge values.
    IAAPStatus status;
    status.totalPoints = 12400;
    status.currentLevel = IAAPLevel::supreme;
    status.nextRequirement = IAAPRequirement{IAAPLevel::master, 12400, 0, 0, 15, 0};
    status.totalGoldMedals = 3;
    IAAPSummaryPanelModel held(status, {});
    // 12400 is printed without a group separator.
    EXPECT_EQ(held.pointsText(), u"12400"_s);
    // Points equal to the requirement give exactly 1.0.
    EXPECT_EQ(held.honourFraction(), 1.0);
    // The requirement's 15 is the gold-medal count, so holding 3 leaves 15 − 3 = 12 to go.
    EXPECT_EQ(held.progressText(), u"Master (M IAAP) \u2014 need 12 gold medals"_s);

    status.totalPoints = 15;
    status.nextRequirement = IAAPRequirement{IAAPLevel::novice, 30, 0, 0, 0, 0};
    // 15 of 30 points gives 0.5.
    EXPECT_DOUBLE_EQ(IAAPSummaryPanelModel(status, {}).honourFraction(), 0.5);
    status.nextRequirement = IAAPRequirement{IAAPLevel::novice, 0, 0, 0, 0, 0};
    // A requirement of 0 points counts as met, giving 1.0 rather than a division by zero.
    EXPECT_EQ(IAAPSummaryPanelModel(status, {}).honourFraction(), 1.0);
    status.nextRequirement.reset();
    // Without a next requirement the panel says the top configured level is reached.
    EXPECT_EQ(IAAPSummaryPanelModel(status, {}).workingTowardsText(), u"Maximum configured level achieved"_s);
}

TEST(IAAPLevelNames, BadgesAndShortLabels)
{
    // No Honour borrows the Novice badge image but keeps its own short label, None.
    EXPECT_EQ(badgeImageName(IAAPLevel::noHonour), u"IAAPNovice"_s);
    EXPECT_EQ(badgeImageName(IAAPLevel::grandMaster), u"IAAPGrandMaster"_s);
    EXPECT_EQ(badgeImageName(IAAPLevel::doyen), u"IAAPDoyen"_s);
    EXPECT_EQ(shortName(IAAPLevel::noHonour), u"None"_s);
    EXPECT_EQ(shortName(IAAPLevel::grandMaster), u"Grand Master"_s);
}
