/*
 * Tests DistinctionsSummary::make and the FIAP helper functions over in-memory TestRecords.
 * summaryOf fixes the image count at zero and the first application target at the novice
 * distinction, so each test varies only the entries, the salons and the awarded distinction. The
 * checks cover the empty case in every section, the singular star-path text, the inspector counts,
 * and the FIAP target and honour texts.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

namespace {

// Raw values as stored in settings, passed as the awarded distinction and as the first application
// target.
const QString noDistinction = QStringLiteral("No Distinction");
const QString novice = QStringLiteral("Novice FIAP (NFIAP)");

DistinctionsSummary summaryOf(const TestRecords &records, const QList<SalonModel *> &salons = {},
                              const QString &awarded = noDistinction)
{
    return DistinctionsSummary::make({.imageCount = 0,
                                      .salons = salons,
                                      .entries = records.entries(),
                                      .awardedFIAPDistinctionRawValue = awarded,
                                      .firstFIAPApplicationTargetRawValue = novice});
}

// count accepted PID Colour entries at a PSA salon under six titles.
void addPIDColourAcceptances(TestRecords &records, int count)
{
    // One salon with PSA patronage holds every entry.
    SalonModel *salon = records.salon({.hasPSAPatronage = true});
    for (int i = 0; i < count; ++i)
        records.entry({.submittedTitle = QStringLiteral("T%1").arg(i % 6),
                       .psaDivisionValue = QStringLiteral("PID"),
                       .psaStarPathValue = QStringLiteral("PIDC"),
                       .statusValue = QStringLiteral("Acceptance"),
                       .salon = salon});
}

} // namespace

TEST(DistinctionsSummary, AnEmptyStoreReadsNothingYetEverywhere)
{
    const DistinctionsSummary summary = summaryOf(TestRecords());
    // The expected status and figure texts of each section for an empty store.
    const QList<std::pair<DistinctionsSection, std::pair<QString, QString>>> lines{
        {DistinctionsSection::fiap, {QStringLiteral("None yet"), QStringLiteral("0 / 25 acceptances")}},
        {DistinctionsSection::psa, {QStringLiteral("No Stars"), QStringLiteral("PIDC 0 · PIDM 0")}},
        {DistinctionsSection::iaap, {QStringLiteral("No Honour"), QStringLiteral("0 pts")}},
        {DistinctionsSection::gpu, {QStringLiteral("No Crown"), QStringLiteral("0 pts")}},
        {DistinctionsSection::bpe, {QStringLiteral("No Crown"), QStringLiteral("0 pts")}},
        {DistinctionsSection::ukicpg, {QStringLiteral("Unranked"), QStringLiteral("0 acceptances")}},
    };
    for (const auto &[section, texts] : lines) {
        EXPECT_EQ(summary.statusText(section), texts.first) << rawValue(section).toStdString();
        EXPECT_EQ(summary.figureText(section), texts.second) << rawValue(section).toStdString();
    }
    // A single check that the five counts together come to zero.
    EXPECT_EQ(summary.entries + summary.judged + summary.acceptances + summary.awards + summary.countries, 0);
    EXPECT_EQ(summary.successRateText, QStringLiteral("0.0%"));
    // The honours follow the section order of the table above: index 0 is fiap, 1 is psa and 5 is
    // ukicpg.
    ASSERT_EQ(summary.honours.size(), 6);
    EXPECT_EQ(summary.honours[0].lines, QStringList{QStringLiteral("None yet")});
    EXPECT_EQ(summary.honours[1].lines, QStringList{QStringLiteral("No Stars yet")});
    EXPECT_EQ(summary.honours[5].lines, QStringList{QStringLiteral("Unranked")});
}

TEST(DistinctionsSummary, OnePathWithAStarIsSingularAndListedInTheHonours)
{
    TestRecords records;
    addPIDColourAcceptances(records, 36);
    const DistinctionsSummary summary = summaryOf(records);
    // 36 acceptances on one path earn one star, so the status is singular.
    EXPECT_EQ(summary.statusText(DistinctionsSection::psa), QStringLiteral("1 Star path"));
    EXPECT_EQ(summary.figureText(DistinctionsSection::psa), QStringLiteral("PIDC 36 · PIDM 0"));
    EXPECT_EQ(summary.honours[1].lines, QStringList{QStringLiteral("PID Colour — 1 Star")});
}

TEST(DistinctionsSummary, InspectorCountsJudgedQualifyingAwardsAndCountries)
{
    TestRecords records;
    // " england " and "England" count as one country, and the blank country is not counted; the
    // Wales salon below is also left out, so the count is 1.
    SalonModel *spaced = records.salon({.countryValue = QStringLiteral(" england ")});
    SalonModel *plain = records.salon({.countryValue = QStringLiteral("England")});
    SalonModel *blank = records.salon({.countryValue = QStringLiteral("  ")});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .salon = spaced});
    records.entry({.statusValue = QStringLiteral("IAAP Gold Medal"), .salon = plain});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .salon = blank});
    // An entry with no salon still counts as an entry and an acceptance.
    records.entry({.statusValue = QStringLiteral("Acceptance")});
    records.entry({.statusValue = QStringLiteral("Rejected"), .salon = records.salon({.countryValue = QStringLiteral("Wales")})});
    records.entry({.statusValue = QStringLiteral("Pending")});
    records.entry({.statusValue = QStringLiteral("Not a result")});
    // Only the three salons passed in are counted, not the Wales salon that an entry points to.
    const DistinctionsSummary summary = summaryOf(records, {spaced, plain, blank});
    EXPECT_EQ(summary.salons, 3);
    EXPECT_EQ(summary.entries, 7);
    // Judged is 5: three Acceptance entries, the medal and the Rejected one; Pending and "Not a
    // result" are not judged. Four of the five qualify, which gives 80.0%.
    EXPECT_EQ(summary.judged, 5);
    EXPECT_EQ(summary.acceptances, 4);
    EXPECT_EQ(summary.awards, 1);
    EXPECT_EQ(summary.countries, 1);
    EXPECT_EQ(summary.successRateText, QStringLiteral("80.0%"));
}

TEST(DistinctionsSummary, FIAPLinesFollowTheAwardedDistinctionAndTheTarget)
{
    // With nothing awarded the target is the first application target. When both values are
    // unreadable it falls back to nfiap, and an awarded novice moves on to afiap.
    EXPECT_EQ(fiapTargetDistinction(noDistinction, QStringLiteral("Artist FIAP (AFIAP)")), FIAPDistinction::afiap);
    EXPECT_EQ(fiapTargetDistinction(QStringLiteral("unreadable"), QStringLiteral("unreadable")), FIAPDistinction::nfiap);
    EXPECT_EQ(fiapTargetDistinction(QStringLiteral("Novice FIAP (NFIAP)"), novice), FIAPDistinction::afiap);
    const QString highest = rawValue(FIAPDistinction::efiapDiamond8);
    // The highest distinction has no next target.
    EXPECT_EQ(fiapTargetDistinction(highest, novice), std::nullopt);

    EXPECT_EQ(fiapHonourText(QStringLiteral("something else")), QStringLiteral("None yet"));
    EXPECT_EQ(fiapHonourText(rawValue(FIAPDistinction::efiapGold)), QStringLiteral("EFIAP/g"));

    const DistinctionsSummary top = summaryOf(TestRecords(), {}, highest);
    EXPECT_EQ(top.statusText(DistinctionsSection::fiap), QStringLiteral("EFIAP/d8"));
    // With no target, the figure drops the "/ 25" form and shows only the count.
    EXPECT_EQ(top.figureText(DistinctionsSection::fiap), QStringLiteral("0 acceptances"));
}
