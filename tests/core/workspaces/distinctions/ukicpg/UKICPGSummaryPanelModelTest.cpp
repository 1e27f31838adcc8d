/*
 * Builds synthetic careers and checks the summary panel that UKICPGProgressCardModel exposes:
 * level title, badge, progress texts, requirement bars, the ten-slot journey and the progress
 * track geometry. A Career puts its entries at one UKICPG-patronised salon inside its own
 * TestRecords, and the card is built from those entries. The panel is taken by reference from the
 * card, so the card must stay alive while the panel is used. Cases cover the empty career, level
 * boundaries, the top level and which entries the footer counts as qualifying.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/ukicpg/UKICPGProgressCardModel.h"

using namespace Qt::Literals::StringLiterals;
using State = UKICPGSummaryPanelModel::JourneyState;

namespace {

// acceptances entries plus one per award status at one UKICPG salon, each of its own image.
struct Career {
    // Owns the salon, images and entries; the card is built from records.entries(), so the Career
    // must stay alive while its card is made.
    TestRecords records;

    Career(qint64 acceptances, const QStringList &awards = {})
    {
        // Every entry goes to this one salon, so the salon count of any Career is one.
        SalonModel *salon = records.salon({.hasUKICPGPatronage = true});
        for (qint64 i = 0; i < acceptances; ++i)
            records.entry({.statusValue = u"Acceptance"_s, .image = records.image(u"Image %1"_s.arg(i)), .salon = salon});
        for (const QString &award : awards)
            records.entry({.statusValue = award, .salon = salon});
    }
};

} // namespace

TEST(UKICPGSummaryPanelModel, WithoutEntriesNoviceIsNextAndNothingIsAchieved)
{
    // An empty entry list reaches no level; the badge still shows level 1, at half opacity, as the
    // target.
    const UKICPGProgressCardModel card({});
    const UKICPGSummaryPanelModel &panel = card.panel();
    EXPECT_EQ(panel.levelTitle(), u"Unranked"_s);
    EXPECT_EQ(panel.badgeImageName(), u"UKICPG1"_s);
    EXPECT_EQ(panel.badgeOpacity(), 0.5);
    EXPECT_EQ(panel.workingTowardsText(), u"Working towards Novice (L1)"_s);
    EXPECT_EQ(panel.acceptancesText(), u"0"_s);
    EXPECT_EQ(panel.awardPlacementsText(), u"0"_s);
    EXPECT_EQ(panel.nextTitle(), u"Next: Novice (L1)"_s);
    // Novice asks 10 acceptances and 0 awards, so with nothing recorded all 10 and 0 remain.
    EXPECT_EQ(panel.stillNeededText(), u"10 acceptances · 0 awards still needed"_s);
    const QList<UKICPGSummaryPanelModel::RequirementBar> bars = panel.bars();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars.at(0).valueText(), u"0 / 10"_s);
    EXPECT_EQ(bars.at(0).progress, 0.0);
    EXPECT_EQ(bars.at(0).systemImage, u"checkmark.circle"_s);
    // A requirement of zero awards is already met, so its bar is full at 1.0 although the count is
    // 0.
    EXPECT_EQ(bars.at(1).valueText(), u"0 / 0"_s);
    EXPECT_EQ(bars.at(1).progress, 1.0);
    EXPECT_EQ(bars.at(1).systemImage, u"trophy"_s);
    EXPECT_EQ(panel.imageCountText(), u"0 qualifying images"_s);
    EXPECT_EQ(panel.salonCountText(), u"0 UKICPG salons"_s);

    const QList<UKICPGSummaryPanelModel::JourneySlot> journey = panel.journeySlots();
    // There is one slot per level, L1 to L10. Only the first unreached level is next, drawn a
    // little more opaque than the later ones.
    ASSERT_EQ(journey.size(), 10);
    EXPECT_EQ(journey.at(0).state, State::next);
    EXPECT_EQ(journey.at(0).badgeOpacity, 0.58);
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(journey.at(i).state, State::later);
        EXPECT_EQ(journey.at(i).badgeOpacity, 0.48);
    }
    for (const UKICPGSummaryPanelModel::JourneySlot &slot : journey)
        EXPECT_EQ(slot.captionColor, (ProgressColorRole{ProgressHue::secondary, 1.0}));
    // With no level achieved the track has no fill, and every marker is small and faint in the
    // secondary hue.
    const ProgressTrackGeometry track = panel.track(500);
    EXPECT_EQ(track.fillLength, 0);
    for (const ProgressTrackMarker &marker : track.markers)
        EXPECT_EQ(marker, (ProgressTrackMarker{marker.centreX, 9, {ProgressHue::secondary, 0.18}}));
}

TEST(UKICPGSummaryPanelModel, LevelsFollowTheEngineAwardCount)
{
    struct Case {
        const char *name;
        qint64 acceptances;
        QStringList awards;
        QString title;
        int achieved;
        QString badge;
        QString workingTowards;
        QString stillNeeded;
    };
    // Award entries also count as acceptances. In the Diploma case 23 plus 1 gives 24 of the 25
    // that Proficient needs, so one acceptance and no award remain. In the proficient case 22 plus
    // 3 gives 25, and Veteran still asks 25 more acceptances and 3 more awards. A Trophy adds an
    // acceptance but no award.
    const Case cases[] = {
        {"ten acceptances", 10, {}, u"Novice (L1)"_s, 1, u"UKICPG1"_s, u"Working towards Proficient (L2)"_s,
         u"15 acceptances · 1 award still needed"_s},
        // A Trophy is no award, so title, badge and next level agree on Novice.
        {"trophy", 24, {u"Trophy"_s}, u"Novice (L1)"_s, 1, u"UKICPG1"_s, u"Working towards Proficient (L2)"_s,
         u"0 acceptances · 1 award still needed"_s},
        {"one acceptance missing", 23, {u"Diploma"_s}, u"Novice (L1)"_s, 1, u"UKICPG1"_s,
         u"Working towards Proficient (L2)"_s, u"1 acceptance · 0 awards still needed"_s},
        {"proficient", 22, {u"HM (Honourable Mention)"_s, u"Certificate"_s, u"FIAP Ribbon"_s}, u"Proficient (L2)"_s, 2,
         u"UKICPG2"_s, u"Working towards Veteran (L3)"_s, u"25 acceptances · 3 awards still needed"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Career career(c.acceptances, c.awards);
        const UKICPGProgressCardModel card(career.records.entries());
        const UKICPGSummaryPanelModel &panel = card.panel();
        EXPECT_EQ(panel.levelTitle(), c.title);
        EXPECT_EQ(panel.achievedLevel(), c.achieved);
        EXPECT_EQ(panel.badgeImageName(), c.badge);
        // Once any level is achieved the badge is fully opaque.
        EXPECT_EQ(panel.badgeOpacity(), 1.0);
        EXPECT_EQ(panel.workingTowardsText(), c.workingTowards);
        EXPECT_EQ(panel.stillNeededText(), c.stillNeeded);
    }
}

TEST(UKICPGSummaryPanelModel, JourneyCaptionsTooltipsAndTrack)
{
    // 1000 acceptances plus 100 medals count as 1100 acceptances and 100 awards. That reaches the
    // highest of the ten levels, so there is no next requirement and no bars.
    const Career career(1000, QStringList(100, u"IAAP Gold Medal"_s));
    const UKICPGProgressCardModel card(career.records.entries());
    const UKICPGSummaryPanelModel &panel = card.panel();
    EXPECT_EQ(panel.achievedLevel(), 10);
    EXPECT_EQ(panel.badgeImageName(), u"UKICPG10"_s);
    EXPECT_EQ(panel.workingTowardsText(), u"Highest configured level achieved"_s);
    EXPECT_FALSE(panel.nextUnmetRequirement().has_value());
    EXPECT_TRUE(panel.bars().isEmpty());
    EXPECT_EQ(panel.acceptancesText(), u"1100"_s);
    EXPECT_EQ(panel.awardPlacementsText(), u"100"_s);
    const QList<UKICPGSummaryPanelModel::JourneySlot> journey = panel.journeySlots();
    // Captions give the acceptance threshold with a thousands separator; the L2 tooltip lists its
    // 25 acceptances and 1 award.
    EXPECT_EQ(journey.at(9).caption, u"L10 · 1,000"_s);
    EXPECT_EQ(journey.at(9).state, State::current);
    EXPECT_EQ(journey.at(1).toolTip, u"Proficient (L2): 25 acceptances, 1 awards"_s);
    EXPECT_EQ(journey.at(0).state, State::passed);
    // Passed slots are drawn at 0.78 opacity, with the caption in the primary hue at that same
    // opacity.
    EXPECT_EQ(journey.at(0).badgeOpacity, 0.78);
    EXPECT_EQ(journey.at(0).captionColor, (ProgressColorRole{ProgressHue::primary, 0.78}));
    // For a width of 1000 the inset is 50 at each end, leaving a track of 900. At L10 the fill
    // covers all of it, the first marker sits at 50 and the last at 950. The current level's
    // marker is larger (13 against 9) and orange.
    const ProgressTrackGeometry full = panel.track(1000);
    EXPECT_EQ(full.inset, 50);
    EXPECT_EQ(full.trackLength, 900);
    EXPECT_EQ(full.fillLength, 900);
    EXPECT_EQ(full.markers.at(9), (ProgressTrackMarker{950, 13, {ProgressHue::orange, 1.0}}));
    EXPECT_EQ(full.markers.at(0), (ProgressTrackMarker{50, 9, {ProgressHue::secondary, 1.0}}));

    // A zero width collapses the track, the fill and every marker position to 0 rather than going
    // negative.
    const ProgressTrackGeometry empty = panel.track(0);
    EXPECT_EQ(empty.trackLength, 0);
    EXPECT_EQ(empty.fillLength, 0);
    for (const ProgressTrackMarker &marker : empty.markers)
        EXPECT_EQ(marker.centreX, 0);

    // At L1 the fill is still 0 while at L10 it is the whole track, so the fill starts at the
    // first marker. The L1 marker is the large one and L2 becomes next.
    const Career novice(10);
    const UKICPGProgressCardModel noviceCard(novice.records.entries());
    const UKICPGSummaryPanelModel &first = noviceCard.panel();
    const ProgressTrackGeometry noFill = first.track(500);
    EXPECT_EQ(noFill.fillLength, 0);
    EXPECT_EQ(noFill.markers.at(0).diameter, 13);
    EXPECT_EQ(first.journeySlots().at(0).captionColor, (ProgressColorRole{ProgressHue::primary, 1.0}));
    EXPECT_EQ(first.journeySlots().at(1).state, State::next);
}

TEST(UKICPGSummaryPanelModel, FooterCountsDistinctImagesAndSalonsOfQualifyingEntries)
{
    TestRecords records;
    SalonModel *salon = records.salon({.hasUKICPGPatronage = true});
    SalonModel *plain = records.salon({});
    ImageModel *image = records.image(u"Dawn"_s);
    // Of these six entries, three qualify: both Dawn entries and the imageless acceptance at the
    // UKICPG salon. The acceptance at the salon without UKICPG patronage, the rejection and the
    // entry with no salon are left out.
    records.entry({.statusValue = u"Acceptance"_s, .image = image, .salon = salon});
    records.entry({.statusValue = u"Trophy"_s, .image = image, .salon = salon});
    records.entry({.statusValue = u"Acceptance"_s, .salon = salon});
    records.entry({.statusValue = u"Acceptance"_s, .image = records.image(u"Dusk"_s), .salon = plain});
    records.entry({.statusValue = u"Rejected"_s, .image = records.image(u"Noon"_s), .salon = salon});
    records.entry({.statusValue = u"Acceptance"_s, .image = records.image(u"Night"_s)});
    const UKICPGProgressCardModel card(records.entries());
    EXPECT_EQ(card.qualifyingEntries().size(), 3);
    // Dawn is counted once although two qualifying entries share it, and the imageless entry adds
    // no image; a count of one takes the singular noun.
    EXPECT_EQ(card.panel().imageCountText(), u"1 qualifying image"_s);
    EXPECT_EQ(card.panel().salonCountText(), u"1 UKICPG salon"_s);
}
