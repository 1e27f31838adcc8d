/*
 * Tests the GPU and BPE crown summaries built from a status and the crown thresholds. It checks
 * the header texts, the progress fraction towards the next crown, the milestone rows and their
 * opacities, and the statistic tiles counted from entries. It also checks the geometry of each
 * crown track, and the BPE post-crown blocks, which depend on the first requirement's
 * prerequisite. Small helpers build a summary from a points total and read back its milestone
 * opacities.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"
#include "workspaces/distinctions/bpe/BPESummary.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"
#include "workspaces/distinctions/gpu/GPUSummary.h"

namespace {

// Only the total points is set; the rest of the status keeps its defaults, and there are no
// entries unless some are given.
GPUSummary gpuSummary(qint64 points, const QList<EntryModel *> &entries = {})
{
    GPUStatus status;
    status.totalPoints = points;
    return GPUSummary::make(status, entries, gpuCrownThresholds());
}

BPESummary bpeSummary(qint64 points, const BPEPostCrownStatus &postCrown = {}, const QList<EntryModel *> &entries = {})
{
    BPEStatus status;
    status.careerPoints = points;
    return BPESummary::make(status, postCrown, entries, bpeCrownThresholds());
}

// Reads each milestone's opacity in list order, for comparison with a case's expected list.
QList<double> milestoneOpacities(const GPUSummary &summary)
{
    QList<double> result;
    for (const GPUCrownMilestone &milestone : summary.milestones())
        result.append(milestone.imageOpacity);
    return result;
}

QList<double> milestoneOpacities(const BPESummary &summary)
{
    QList<double> result;
    for (const BPECrownMilestone &milestone : summary.milestones())
        result.append(milestone.opacity);
    return result;
}

// Acceptances are measured against 100, awards against twice required and awarded works against
// required, so with the default of 10 the targets are 100, 20 and 10.
BPEPostCrownRequirementProgress requirement(bool met, qint64 acceptances, qint64 awards, qint64 works, qint64 required = 10)
{
    return {.prerequisiteMet = met,
            .prerequisiteAwardDate = std::nullopt,
            .acceptanceCount = acceptances,
            .requiredAcceptances = 100,
            .awardCount = awards,
            .requiredAwards = required * 2,
            .awardedWorkCount = works,
            .requiredAwardedWorks = required};
}

} // namespace

TEST(GPUSummary, HeaderTextsBarAndMilestonesFollowThePoints)
{
    struct Case {
        qint64 points;
        QString badge;
        double badgeOpacity;
        QString title;
        QString line;
        std::optional<QString> progress;
        double fraction;
        QList<double> opacities;
    } cases[] = {
        {0, "GPUCR1", 0.58, "No Crown", "Working towards GPU Crown 1", QStringLiteral("0 / 200 · need 200 more points for CR1"),
         0.0, {0.58, 0.48, 0.48, 0.48, 0.48}},
        {200, "GPUCR1", 1.0, "GPU Crown 1", "Working towards GPU Crown 2",
         QStringLiteral("200 / 600 · need 400 more points for CR2"), 0.0, {1.0, 0.58, 0.48, 0.48, 0.48}},
        {14999, "GPUCR4", 1.0, "GPU Crown 4", "Working towards GPU Crown 5",
         QStringLiteral("14999 / 15000 · need 1 more points for CR5"), 8999.0 / 9000.0, {0.78, 0.78, 0.78, 1.0, 0.58}},
        {15000, "GPUCR5", 1.0, "GPU Crown 5", "Highest configured crown achieved", std::nullopt, 1.0,
         {0.78, 0.78, 0.78, 0.78, 1.0}},
        {99999, "GPUCR5", 1.0, "GPU Crown 5", "Highest configured crown achieved", std::nullopt, 1.0,
         {0.78, 0.78, 0.78, 0.78, 1.0}},
    };
    // The opacities follow one pattern: passed crowns 0.78, the current crown 1.0, the next 0.58
    // and any further crown 0.48. The fraction runs from the current crown's threshold to the next
    // one's, so it is 0 at 200 points. At 14999 points it is 8999/9000, which places Crown 4 at
    // 6000 below the 15000 of Crown 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        const GPUSummary summary = gpuSummary(c.points);
        // Below Crown 1 the badge still shows Crown 1, at the same 0.58 opacity as the next
        // milestone.
        EXPECT_EQ(summary.badgeImageName(), c.badge);
        EXPECT_DOUBLE_EQ(summary.badgeOpacity(), c.badgeOpacity);
        EXPECT_EQ(summary.currentCrownTitle(), c.title);
        EXPECT_EQ(summary.progressionLine(), c.line);
        EXPECT_EQ(summary.pointsProgressText(), c.progress);
        EXPECT_DOUBLE_EQ(summary.progress.fraction, c.fraction);
        EXPECT_EQ(milestoneOpacities(summary), c.opacities);
    }
}

TEST(GPUSummary, MilestoneLabelsArePrimaryForTheFirstNextCrownOnlyAndThresholdsAreNotGrouped)
{
    const QList<GPUCrownMilestone> none = gpuSummary(0).milestones();
    // With no crown yet, Crown 1 is next and takes the primary tone, while later crowns are
    // secondary.
    EXPECT_EQ(none[0].state, CrownMilestoneState::next);
    EXPECT_EQ(none[0].labelTone, MilestoneLabelTone::primary);
    EXPECT_EQ(none[1].labelTone, MilestoneLabelTone::secondary);
    const QList<GPUCrownMilestone> one = gpuSummary(200).milestones();
    EXPECT_TRUE(one[0].isLabelSemibold);
    // At 200 points Crown 2 is next but stays secondary, because the primary tone goes to Crown 1
    // alone when it is next.
    EXPECT_EQ(one[1].state, CrownMilestoneState::next);
    EXPECT_EQ(one[1].labelTone, MilestoneLabelTone::secondary);
    const QList<GPUCrownMilestone> three = gpuSummary(2500).milestones();
    // Once passed, Crown 1 fades and loses its semibold label.
    EXPECT_EQ(three[0].labelTone, MilestoneLabelTone::fadedPrimary);
    EXPECT_FALSE(three[0].isLabelSemibold);
    // 15000 is written without a thousands separator.
    EXPECT_EQ(three[4].thresholdText, QStringLiteral("15000 pts"));
    EXPECT_EQ(three[4].label, QStringLiteral("Crown 5"));
}

TEST(GPUSummary, TilesCountDistinctImagesAndSalonsAndOnlyTrueAwards)
{
    TestRecords records;
    SalonModel *gpu = records.salon({.iaapTypeValue = QStringLiteral("International"), .hasGPUPatronage = true});
    SalonModel *standard = records.salon({.iaapTypeValue = QStringLiteral("International")});
    ImageModel *image = records.image(QStringLiteral("One"));
    // Five results of one image come from a standard salon and one acceptance from the patronage
    // salon, giving six qualifying results, two salons and one image.
    for (const char *status : {"Trophy", "Certificate", "Acceptance", "IAAP Ribbon", "Diploma"})
        records.entry({.statusValue = QString::fromLatin1(status), .image = image, .salon = standard});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = image, .salon = gpu});
    const QList<SummaryStatistic> tiles = gpuSummary(10, records.entries()).statistics();
    const QList<SummaryStatistic> expected{
        {QStringLiteral("Qualifying results"), 6, QStringLiteral("1 image")},
        {QStringLiteral("Qualifying salons"), 2, QStringLiteral("recorded GPU credit")},
        {QStringLiteral("GPU salons"), 1, QStringLiteral("double GPU points")},
        {QStringLiteral("Standard salons"), 1, QStringLiteral("standard GPU credit")},
        {QStringLiteral("Award results"), 2, QStringLiteral("medals / HMs / diplomas")}};
    // Six results qualify, but only two of them count as awards.
    EXPECT_EQ(tiles, expected);
    // Zero images takes the plural form.
    EXPECT_EQ(gpuSummary(0).statistics()[0].detail, QStringLiteral("0 images"));
}

TEST(GPUCrownTrackGeometry, MarkersStandAtEqualSpacingAndAZeroWidthStaysNonNegative)
{
    // With width 500 and the third of five crowns reached, a 50 inset on each side leaves 400 of
    // track. The markers stand 100 apart, from 50 up to 450, and the fill runs to the third
    // marker, a length of 200.
    const GPUCrownTrackGeometry track = GPUCrownTrackGeometry::make(500, 3, 5);
    EXPECT_DOUBLE_EQ(track.inset, 50);
    EXPECT_DOUBLE_EQ(track.trackLength, 400);
    EXPECT_DOUBLE_EQ(track.filledLength, 200);
    ASSERT_EQ(track.markers.size(), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_DOUBLE_EQ(track.markers[n - 1].centerX, 50 + 100 * (n - 1));
    // The reached crown is drawn as current and larger; earlier crowns are passed and later ones
    // upcoming.
    EXPECT_EQ(track.markers[2].fill, CrownTrackMarker::Fill::current);
    EXPECT_DOUBLE_EQ(track.markers[2].diameter, 13);
    EXPECT_EQ(track.markers[1].fill, CrownTrackMarker::Fill::passed);
    EXPECT_EQ(track.markers[3].fill, CrownTrackMarker::Fill::upcoming);

    // At the first crown the fill has no length.
    EXPECT_DOUBLE_EQ(GPUCrownTrackGeometry::make(500, 1, 5).filledLength, 0);
    // A zero width, with or without crowns, must not give a negative length or spacing.
    for (const GPUCrownTrackGeometry &empty : {GPUCrownTrackGeometry::make(0, 5, 5), GPUCrownTrackGeometry::make(0, 0, 0)}) {
        EXPECT_GE(empty.trackLength, 0);
        EXPECT_GE(empty.filledLength, 0);
        EXPECT_GE(empty.markerSpacing, 0);
    }
    // One crown: its marker sits in the middle.
    EXPECT_DOUBLE_EQ(GPUCrownTrackGeometry::make(300, 1, 1).markers[0].centerX, 150);
}

TEST(BPESummary, HeaderTilesAndMilestonesFollowThePoints)
{
    struct Case {
        qint64 points;
        QString line;
        std::optional<QString> progress;
        double fraction;
        QList<double> opacities;
        SummaryStatistic lastTile;
    } cases[] = {
        {0, "Working towards BPE1*", QStringLiteral("0 / 25 · need 25 more for BPE1*"), 0.0, {0.58, 0.48, 0.48, 0.48, 0.48},
         {"Points to next", 25, "to BPE1*"}},
        {25, "Working towards BPE2*", QStringLiteral("25 / 50 · need 25 more for BPE2*"), 0.0, {1.0, 0.58, 0.48, 0.48, 0.48},
         {"Points to next", 25, "to BPE2*"}},
        {30, "Working towards BPE2*", QStringLiteral("30 / 50 · need 20 more for BPE2*"), 0.2, {1.0, 0.58, 0.48, 0.48, 0.48},
         {"Points to next", 20, "to BPE2*"}},
        {300, "BPE5* achieved", std::nullopt, 1.0, {0.78, 0.78, 0.78, 0.78, 1.0}, {"Highest level", 0, "BPE5* achieved"}},
    };
    // The fraction runs from the reached level's threshold to the next one's, so 30 points between
    // 25 and 50 gives 5/25 = 0.2. At the top, the last tile turns into Highest level with the
    // value 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        const BPESummary summary = bpeSummary(c.points);
        EXPECT_EQ(summary.progressionLine(), c.line);
        EXPECT_EQ(summary.pointsProgressText(), c.progress);
        EXPECT_DOUBLE_EQ(summary.progress.fraction, c.fraction);
        EXPECT_EQ(milestoneOpacities(summary), c.opacities);
        EXPECT_EQ(summary.statistics().constLast(), c.lastTile);
    }
    // At 25 points BPE1* is reached, so its milestone shows the filled crown symbol and a gold
    // label, while BPE2* still shows the outline.
    const QList<BPECrownMilestone> reached = bpeSummary(25).milestones();
    EXPECT_EQ(reached[0].symbolName, QStringLiteral("crown.fill"));
    EXPECT_TRUE(reached[0].isLabelGold);
    EXPECT_EQ(reached[1].symbolName, QStringLiteral("crown"));
    // At 100 points the first label is no longer gold.
    EXPECT_FALSE(bpeSummary(100).milestones()[0].isLabelGold);
}

TEST(BPECrownTrackGeometry, FillStartsAtTheSecondCrownAndSpansTheTrackAtTheFifth)
{
    // Each pair is crowns reached and the expected fill on a 500-wide track. The fill starts at
    // the first marker, so it is 0 for none or one, then 100 for each crown after the first, up to
    // 400 for all five.
    const QList<std::pair<int, double>> fills{{0, 0}, {1, 0}, {2, 100}, {5, 400}};
    for (const auto &[reached, filled] : fills) {
        const BPECrownTrackGeometry track = BPECrownTrackGeometry::make(500, reached);
        EXPECT_DOUBLE_EQ(track.inset, 50);
        EXPECT_DOUBLE_EQ(track.trackWidth, 400);
        EXPECT_DOUBLE_EQ(track.filledWidth, filled) << reached;
        EXPECT_DOUBLE_EQ(track.markers[4].centerX, 450);
        // The second marker counts as reached only once two crowns are.
        EXPECT_EQ(track.markers[1].isReached, reached >= 2);
    }
    // A zero width still gives a non-negative track.
    EXPECT_GE(BPECrownTrackGeometry::make(0, 5).trackWidth, 0);
}

TEST(BPESummary, AwardResultsAreEveryQualifyingResultButAcceptance)
{
    TestRecords records;
    SalonModel *salon = records.salon({.hasBPEPatronage = true});
    ImageModel *a = records.image(QStringLiteral("A"));
    ImageModel *b = records.image(QStringLiteral("B"));
    for (const char *status : {"Trophy", "Certificate", "Acceptance", "HM (Honourable Mention)"})
        records.entry({.statusValue = QString::fromLatin1(status), .image = a, .salon = salon});
    // Image A has four results and image B one acceptance, all at one salon. The expected counts
    // 2, 1 and 3 match the two images, the single salon and the three results that are not
    // acceptances.
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = b, .salon = salon});
    const QList<SummaryStatistic> tiles = bpeSummary(5, {}, records.entries()).statistics();
    EXPECT_EQ(tiles[1].value, 2);
    EXPECT_EQ(tiles[2].value, 1);
    EXPECT_EQ(tiles[3].value, 3);
}

TEST(BPESummary, PostCrownSectionNeedsTheABPEPrerequisiteAndReadsEligibility)
{
    // Only the first requirement's prerequisite decides whether the section shows, so a second
    // requirement with its prerequisite met does not show it.
    EXPECT_FALSE(bpeSummary(300, {requirement(false, 500, 500, 500), requirement(true, 500, 500, 500), 3})
                     .showsPostCrownSection());
    // With that prerequisite unmet, no block is built.
    EXPECT_TRUE(bpeSummary(300, {requirement(false, 500, 500, 500), {}, 0}).postCrownBlocks().isEmpty());

    // Exactly 100, 20 and 10 meet the targets set by requirement(), so the block reads Eligible;
    // with a single block, the exclusion count of 4 gives no note.
    const BPESummary eligible = bpeSummary(300, {requirement(true, 100, 20, 10), {}, 4});
    ASSERT_EQ(eligible.postCrownBlocks().size(), 1);
    EXPECT_EQ(eligible.postCrownBlocks()[0].stateText, QStringLiteral("Eligible to apply"));
    EXPECT_EQ(eligible.postCrownBlocks()[0].columns[2].label, QStringLiteral("awarded works"));
    EXPECT_EQ(eligible.exclusionNote(), std::nullopt);

    // Falling one short in any single column keeps the block In progress.
    for (const BPEPostCrownRequirementProgress &shortOfOne :
         {requirement(true, 99, 20, 10), requirement(true, 100, 19, 10), requirement(true, 100, 20, 9)})
        EXPECT_EQ(bpeSummary(300, {shortOfOne, {}, 0}).postCrownBlocks()[0].stateText, QStringLiteral("In progress"));

    const QList<std::pair<qint64, std::optional<QString>>> notes{
        {0, std::nullopt},
        {1, QStringLiteral("1 awarded work excluded because they had BPE awards before ABPE.")},
        {2, QStringLiteral("2 awarded works excluded because they had BPE awards before ABPE.")}};
    // A second requirement adds a second block, whose third column counts eligible awarded works.
    // The exclusion count then gives a note: none for 0, singular wording for 1 and plural for 2.
    for (const auto &[count, note] : notes) {
        const BPESummary both = bpeSummary(300, {requirement(true, 150, 40, 25), requirement(true, 100, 30, 15, 15), count});
        ASSERT_EQ(both.postCrownBlocks().size(), 2);
        EXPECT_EQ(both.postCrownBlocks()[1].columns[2].label, QStringLiteral("eligible awarded works"));
        EXPECT_EQ(both.exclusionNote(), note);
    }
    // 45 against a target of 20 caps the ratio at 1, while the text still shows both raw counts.
    const BPEPostCrownColumn over{QStringLiteral("awards"), 45, 20};
    EXPECT_DOUBLE_EQ(over.ratio(), 1.0);
    EXPECT_EQ(over.countText(), QStringLiteral("45 / 20"));
}
