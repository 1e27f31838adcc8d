/*
 * Tests the BPE engine against careers built with TestRecords. It covers crown levels reached from
 * point totals, which results score, section labels and grouping keys, the evidence rows of a
 * crown application, and ABPE and FBPE progress after a crown. Each test makes salons with
 * patronage flags and dates, adds entries with a result string and image type, and passes
 * records.entries() to a static BPEEngine function whose result it compares with literal values.
 * The post-crown tests share a fixture in which salons carry only a results date and entries are
 * all Open Colour projected images, so only the date, the result and the image vary.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "engines/BPEEngine.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(BPEEngine, CrownsAtThePointBoundaries)
{
    struct Case {
        qint64 accepted;
        BPELevel level;
        std::optional<BPELevel> next;
    };
    // Each threshold is tried at and just below its value: 24 accepted entries stay at noCrown
    // with bpe1 next, 25 reach bpe1. At 300 and above the level is bpe5 and there is no next
    // level.
    const Case cases[] = {
        {0, BPELevel::noCrown, BPELevel::bpe1}, {24, BPELevel::noCrown, BPELevel::bpe1},
        {25, BPELevel::bpe1, BPELevel::bpe2},   {49, BPELevel::bpe1, BPELevel::bpe2},
        {50, BPELevel::bpe2, BPELevel::bpe3},   {100, BPELevel::bpe3, BPELevel::bpe4},
        {200, BPELevel::bpe4, BPELevel::bpe5},  {299, BPELevel::bpe4, BPELevel::bpe5},
        {300, BPELevel::bpe5, std::nullopt},    {450, BPELevel::bpe5, std::nullopt},
    };
    for (const Case &c : cases) {
        TestRecords records;
        // Every entry is an Acceptance at one BPE-patronised salon, so careerPoints is expected to
        // equal the count, one point per entry.
        records.entries(c.accepted, records.salon({.hasBPEPatronage = true}), u"Acceptance"_s);
        const BPEStatus status = BPEEngine::status(records.entries());
        EXPECT_EQ(status.careerPoints, c.accepted);
        EXPECT_EQ(status.currentLevel, c.level) << c.accepted;
        EXPECT_EQ(status.nextLevel, c.next) << c.accepted;
    }
}

TEST(BPEEngine, OnlyResultsAtBPESalonsQualify)
{
    TestRecords records;
    SalonModel *bpe = records.salon({.hasBPEPatronage = true});
    SalonModel *other = records.salon({.hasFIAPPatronage = true, .iaapTypeValue = u"International"_s});
    // An acceptance at a salon without BPE patronage scores nothing.
    records.entries(1, other, u"Acceptance"_s);
    // Only the exact raw strings count: a lower-case "accepted", a trailing space and an empty
    // status all score nothing, like Pending and Rejected.
    for (const QString &status : {u"Pending"_s, u"Rejected"_s, u"accepted"_s, u"Acceptance "_s, QString()})
        records.entries(1, bpe, status);
    // An accepted entry with no salon at all is also left out.
    records.entry({.statusValue = u"Acceptance"_s});
    EXPECT_EQ(BPEEngine::status(records.entries()).careerPoints, 0);
    EXPECT_TRUE(BPEEngine::qualifyingEntries(records.entries()).isEmpty());
    EXPECT_TRUE(BPEEngine::applicationEvidenceRows(records.entries()).isEmpty());

    // Every other result counts one point alike.
    TestRecords counted;
    SalonModel *salon = counted.salon({.hasBPEPatronage = true});
    for (EntryStatus result : allCases<EntryStatus>()) {
        if (result != EntryStatus::pending && result != EntryStatus::rejected)
            counted.entries(1, salon, rawValue(result));
    }
    // Thirteen is the number of EntryStatus cases other than pending and rejected, so every one of
    // them must be worth exactly one point.
    EXPECT_EQ(BPEEngine::status(counted.entries()).careerPoints, 13);
}

TEST(BPEEngine, AwardEntries)
{
    TestRecords records;
    for (EntryStatus result : allCases<EntryStatus>())
        records.entry({.statusValue = rawValue(result)});
    // "Gold" is no raw value of an EntryStatus and must not appear among the awards.
    records.entry({.statusValue = u"Gold"_s});
    QStringList awards;
    for (const EntryModel *entry : BPEEngine::awardEntries(records.entries()))
        awards.append(entry->statusValue());
    // Acceptance, Pending and Rejected are dropped, and the awards come back in this fixed order,
    // medals first.
    EXPECT_EQ(awards, QStringList({u"IAAP Gold Medal"_s, u"FIAP Gold Medal"_s, u"IAAP Silver Medal"_s,
                                   u"FIAP Silver Medal"_s, u"IAAP Bronze Medal"_s, u"FIAP Bronze Medal"_s,
                                   u"Trophy"_s, u"IAAP Ribbon"_s, u"FIAP Ribbon"_s,
                                   u"HM (Honourable Mention)"_s, u"Certificate"_s, u"Diploma"_s}));
}

TEST(BPEEngine, LevelRawValuesAndLadder)
{
    struct Case {
        BPELevel level;
        QString raw;
        qint64 points;
        std::optional<BPELevel> next;
        std::optional<QString> letters;
    };
    const Case cases[] = {
        {BPELevel::noCrown, u"No Crown"_s, 0, BPELevel::bpe1, std::nullopt},
        {BPELevel::bpe1, u"BPE1*"_s, 25, BPELevel::bpe2, u"BPE1"_s},
        {BPELevel::bpe2, u"BPE2*"_s, 50, BPELevel::bpe3, u"BPE2"_s},
        {BPELevel::bpe3, u"BPE3*"_s, 100, BPELevel::bpe4, u"BPE3"_s},
        {BPELevel::bpe4, u"BPE4*"_s, 200, BPELevel::bpe5, u"BPE4"_s},
        {BPELevel::bpe5, u"BPE5*"_s, 300, std::nullopt, u"BPE5"_s},
    };
    // The loop below takes the six rows as the order of allCases, from noCrown up the ladder to
    // bpe5.
    ASSERT_EQ(allCases<BPELevel>().size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(allCases<BPELevel>()[i], c.level);
        EXPECT_EQ(rawValue(c.level), c.raw);
        EXPECT_EQ(fromRawValue<BPELevel>(c.raw), c.level);
        EXPECT_EQ(requiredPoints(c.level), c.points);
        EXPECT_EQ(nextLevel(c.level), c.next);
        // Raw values carry an asterisk, while the post-nominal letters drop it; noCrown has no
        // letters.
        EXPECT_EQ(postNominalLetters(c.level), c.letters);
    }
    // Parsing is exact: a missing asterisk, other letter case or a leading space gives no level.
    for (const QString &text : {u"BPE3"_s, u"bpe3*"_s, u" BPE3*"_s, u"No crown"_s, QString()})
        EXPECT_EQ(fromRawValue<BPELevel>(text), std::nullopt) << text.toStdString();
}

TEST(BPEEngine, SectionLabels)
{
    struct Case {
        EntryClass entryClass;
        QString print;
        QString projected;
    };
    // Open Colour, Open Mono and Nature have distinct print and projected labels (CP/CPDI,
    // MP/MPDI, Nature/NPDI); the other classes use one label for both.
    const Case cases[] = {
        {EntryClass::openColour, u"CP"_s, u"CPDI"_s},
        {EntryClass::openMono, u"MP"_s, u"MPDI"_s},
        {EntryClass::nature, u"Nature"_s, u"NPDI"_s},
        {EntryClass::portrait, u"Portrait"_s, u"Portrait"_s},
        {EntryClass::scapes, u"Scapes"_s, u"Scapes"_s},
        {EntryClass::photojournalism, u"Photojournalism"_s, u"Photojournalism"_s},
        {EntryClass::creative, u"Creative"_s, u"Creative"_s},
        {EntryClass::people, u"People"_s, u"People"_s},
        {EntryClass::architecture, u"Architecture"_s, u"Architecture"_s},
        {EntryClass::street, u"Street"_s, u"Street"_s},
        {EntryClass::other, u"Other"_s, u"Other"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BPEEngine::sectionLabel(c.entryClass, ImageType::print), c.print);
        EXPECT_EQ(BPEEngine::sectionLabel(c.entryClass, ImageType::projectedImage), c.projected);
    }

    // "Other" keeps its label whatever the entry's own class; unknown classes read as Open Colour;
    // only exactly "Pr" is a print.
    TestRecords records;
    SalonModel *salon = records.salon({.hasBPEPatronage = true});
    EntryModel *other = records.entry({.entryClassValue = u"Other"_s,
                                       .customEntryClass = u"Macro"_s,
                                       .imageTypeValue = u"Pr"_s,
                                       .salon = salon});
    // "Landscape" is no known class and "pr" is not exactly "Pr", so this entry reads as a
    // projected Open Colour image and is expected to give CPDI.
    EntryModel *unknown =
        records.entry({.entryClassValue = u"Landscape"_s, .imageTypeValue = u"pr"_s, .salon = salon});
    EXPECT_EQ(BPEEngine::groupKey(*other).section, u"Other"_s);
    EXPECT_EQ(BPEEngine::groupKey(*unknown).section, u"CPDI"_s);
}

TEST(BPEEngine, GroupKeyOfAnEntryWithoutSalon)
{
    TestRecords records;
    const BPEEngine::GroupKey key = BPEEngine::groupKey(*records.entry({.entryClassValue = u"Open Mono"_s}));
    // With no salon the key uses the fixed id "missing-salon" and name "No salon", an empty year
    // and no date. With no image type the entry counts as projected, so Open Mono gives MPDI.
    EXPECT_EQ(key,
              (BPEEngine::GroupKey{u"missing-salon"_s, u"No salon"_s, QString(), u"MPDI"_s, std::nullopt}));
}

TEST(BPEEngine, EvidenceRowsPerSalonYearAndSection)
{
    TestRecords records;
    SalonModel *salon = records.salon({.id = u"salon-1"_s,
                                       .name = u"Bristol Salon"_s,
                                       .closingDate = utc(2025, 3, 1),
                                       .hasBPEPatronage = true});
    // Two print acceptances fall into one CP row with a count of 2, the projected Diploma makes a
    // CPDI row of 1, and the Rejected entry makes no row.
    records.entries(2, salon, u"Acceptance"_s, u"Pr"_s);
    records.entries(1, salon, u"Diploma"_s, u"PI"_s);
    records.entries(1, salon, u"Rejected"_s, u"PI"_s);

    // A row id joins salon id, year and section with "|", and the year comes from the closing
    // date.
    const QList<BPECrownApplicationEvidenceRow> expected = {
        {u"salon-1|2025|CP"_s, u"Bristol Salon"_s, u"2025"_s, u"CP"_s, 2, utc(2025, 3, 1)},
        {u"salon-1|2025|CPDI"_s, u"Bristol Salon"_s, u"2025"_s, u"CPDI"_s, 1, utc(2025, 3, 1)},
    };
    EXPECT_EQ(BPEEngine::applicationEvidenceRows(records.entries()), expected);
}

TEST(BPEEngine, EvidenceRowDatesAndOrder)
{
    TestRecords records;
    auto add = [&](SalonModel *salon, const QString &cls, const QString &type) {
        records.entry(
            {.entryClassValue = cls, .statusValue = u"Acceptance"_s, .imageTypeValue = type, .salon = salon});
    };
    SalonModel *later = records.salon(
        {.id = u"L"_s, .name = u"Zeta"_s, .closingDate = utc(2024, 6, 1), .hasBPEPatronage = true});
    SalonModel *beta = records.salon(
        {.id = u"B"_s, .name = u"BETA"_s, .closingDate = utc(2023, 5, 1), .hasBPEPatronage = true});
    SalonModel *alpha = records.salon(
        {.id = u"A"_s, .name = u"alpha"_s, .closingDate = utc(2023, 5, 1), .hasBPEPatronage = true});
    // No closing date: the judging date gives year and order, ahead of a results date.
    SalonModel *judged = records.salon({.id = u"J"_s,
                                        .name = u"Judged"_s,
                                        .judgingDate = utc(2022, 2, 2),
                                        .resultsDate = utc(2026, 1, 1),
                                        .hasBPEPatronage = true});
    // A salon with no date at all gives an empty year, hence the id "U||Street".
    SalonModel *undated = records.salon({.id = u"U"_s, .name = u"Undated"_s, .hasBPEPatronage = true});
    add(later, u"Open Colour"_s, u"Pr"_s);
    add(beta, u"Open Colour"_s, u"PI"_s);
    add(alpha, u"Open Mono"_s, u"PI"_s);
    add(alpha, u"Open Colour"_s, u"PI"_s);
    add(alpha, u"Open Mono"_s, u"Pr"_s);
    add(alpha, u"Open Colour"_s, u"Pr"_s);
    add(judged, u"Nature"_s, u"PI"_s);
    add(undated, u"Street"_s, u"Pr"_s);

    // Exhibitions and sections ignore case in the C locale of a server as in British English.
    for (const QLocale &locale : orderingTestLocales()) {
        const ScopedDefaultLocale scope(locale);
        QStringList ids;
        QStringList years;
        for (const BPECrownApplicationEvidenceRow &row : BPEEngine::applicationEvidenceRows(records.entries())) {
            ids.append(row.id);
            years.append(row.year);
        }
        // Undated rows come first, then rows by date. Same-dated alpha sorts before BETA
        // regardless of case, and within one salon sections sort CP, CPDI, MP, MPDI. The judged
        // salon takes 2022 from its judging date, not 2026 from its results date.
        EXPECT_EQ(ids, QStringList({u"U||Street"_s, u"J|2022|NPDI"_s, u"A|2023|CP"_s, u"A|2023|CPDI"_s,
                                    u"A|2023|MP"_s, u"A|2023|MPDI"_s, u"B|2023|CPDI"_s, u"L|2024|CP"_s}))
            << locale.name().toStdString();
        EXPECT_EQ(years, QStringList({QString(), u"2022"_s, u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s,
                                      u"2024"_s}));
    }
}

// The post-crown scenarios: one BPE salon per date, entries made with an image title and result.
class BPEPostCrownTest : public ::testing::Test
{
protected:
    SalonModel *salonOn(const QDateTime &resultsDate)
    {
        // The results date is the only date given, so it alone decides whether the salon falls
        // after an award date.
        return records.salon({.resultsDate = resultsDate, .hasBPEPatronage = true});
    }

    void add(SalonModel *salon, const QString &status, ImageModel *image = nullptr)
    {
        records.entry({.entryClassValue = u"Open Colour"_s,
                       .statusValue = status,
                       .imageTypeValue = u"PI"_s,
                       .image = image,
                       .salon = salon});
    }

    // Forwards to postCrownStatus. excluded holds image ids to leave out of the FBPE award counts.
    BPEPostCrownStatus evaluate(BPELevel crown, std::optional<QDateTime> bpe5Date, bool abpeAwarded,
                                std::optional<QDateTime> abpeDate, const QSet<QString> &excluded = {})
    {
        return BPEEngine::postCrownStatus(records.entries(), crown, bpe5Date, abpeAwarded, abpeDate,
                                          excluded);
    }

    TestRecords records;
    // The date on which a crown or the ABPE is taken to have been awarded in every scenario.
    const QDateTime awardDate = utc(2025, 6, 1);
};

TEST_F(BPEPostCrownTest, ABPEPrerequisite)
{
    add(salonOn(utc(2025, 7, 1)), u"Acceptance"_s);
    const BPEPostCrownStatus crown4 = evaluate(BPELevel::bpe4, awardDate, false, std::nullopt);
    // Progress reads as: met, date, acceptances of 100, awards of 20, awarded works of 10. A
    // fourth crown does not meet the ABPE prerequisite, so nothing is counted, though the date is
    // still carried.
    EXPECT_EQ(crown4.abpe, (BPEPostCrownRequirementProgress{false, awardDate, 0, 100, 0, 20, 0, 10}));
    const BPEPostCrownStatus noDate = evaluate(BPELevel::bpe5, std::nullopt, false, std::nullopt);
    EXPECT_EQ(noDate.abpe, (BPEPostCrownRequirementProgress{false, std::nullopt, 0, 100, 0, 20, 0, 10}));
    // A fifth crown with a date meets it, and the one later acceptance counts.
    const BPEPostCrownStatus met = evaluate(BPELevel::bpe5, awardDate, false, std::nullopt);
    EXPECT_EQ(met.abpe, (BPEPostCrownRequirementProgress{true, awardDate, 1, 100, 0, 20, 0, 10}));
    // FBPE needs 100 acceptances, 30 awards and 15 awarded works, and is unmet without an ABPE.
    EXPECT_EQ(met.fbpe, (BPEPostCrownRequirementProgress{false, std::nullopt, 0, 100, 0, 30, 0, 15}));
}

TEST_F(BPEPostCrownTest, ABPECountsOnlyStrictlyLaterSalonDates)
{
    ImageModel *first = records.image(u"First"_s);
    ImageModel *second = records.image(u"Second"_s);
    add(salonOn(awardDate), u"Acceptance"_s);                // on the award day itself
    add(salonOn(awardDate.addDays(1)), u"Acceptance"_s);     // a day later
    add(salonOn(awardDate.addDays(-1)), u"Trophy"_s, first); // before
    SalonModel *after = salonOn(awardDate.addDays(30));
    add(after, u"Trophy"_s, first);
    add(after, u"Certificate"_s, first);
    add(after, u"HM (Honourable Mention)"_s, second);
    add(after, u"Diploma"_s); // an award without an image
    add(after, u"Pending"_s, second);
    // Judging date after the award date wins over a closing date before it.
    SalonModel *judged = records.salon({.closingDate = awardDate.addDays(-10),
                                        .judgingDate = awardDate.addDays(2),
                                        .hasBPEPatronage = true});
    add(judged, u"Acceptance"_s);
    // A salon with no date never counts as later.
    add(records.salon({.hasBPEPatronage = true}), u"Acceptance"_s); // no salon date never counts
    add(records.salon({.resultsDate = awardDate.addDays(5)}), u"Trophy"_s, second); // no BPE patronage

    const BPEPostCrownStatus status = evaluate(BPELevel::bpe5, awardDate, false, std::nullopt);
    // Six acceptances: the day after, the four results after 30 days (Pending left out), and the
    // judged salon. Four awards: Trophy, Certificate, HM and Diploma. Two awarded works: First,
    // counted once despite two awards, and Second; the Diploma has no image.
    EXPECT_EQ(status.abpe, (BPEPostCrownRequirementProgress{true, awardDate, 6, 100, 4, 20, 2, 10}));
}

TEST_F(BPEPostCrownTest, FBPELeavesOutWorksAwardedBeforeTheABPEDate)
{
    ImageModel *reused = records.image(u"Reused"_s);
    ImageModel *fresh = records.image(u"Fresh"_s);
    ImageModel *excluded = records.image(u"Excluded"_s);
    // This ribbon is before the ABPE date, so Reused is taken as a work already used for the ABPE.
    add(salonOn(awardDate.addDays(-40)), u"FIAP Ribbon"_s, reused);
    SalonModel *after = salonOn(awardDate.addDays(20));
    add(after, u"IAAP Gold Medal"_s, reused);
    add(after, u"Trophy"_s, fresh);
    add(after, u"Certificate"_s, fresh);
    add(after, u"Diploma"_s, excluded);
    add(after, u"Acceptance"_s, fresh);

    const BPEPostCrownStatus plain = evaluate(BPELevel::noCrown, std::nullopt, true, awardDate);
    // All five later results count as acceptances, but Reused's gold medal is left out of the
    // awards, leaving Trophy, Certificate and Diploma. Fresh and Excluded are the two awarded
    // works, and Reused is the one work excluded.
    EXPECT_EQ(plain.fbpe, (BPEPostCrownRequirementProgress{true, awardDate, 5, 100, 3, 30, 2, 15}));
    EXPECT_EQ(plain.fbpeExcludedABPEUsedWorkCount, 1);
    // The crown level does not gate FBPE, and ABPE is not met without a fifth crown.
    EXPECT_FALSE(plain.abpe.prerequisiteMet);

    // "I3" is expected to name Excluded, the third image made, since the counts drop by its
    // Diploma.
    const BPEPostCrownStatus withExclusion =
        evaluate(BPELevel::noCrown, std::nullopt, true, awardDate, {u"I3"_s});
    // Acceptances stay at 5; awards fall to 2, awarded works to 1, and the excluded works rise to
    // 2.
    EXPECT_EQ(withExclusion.fbpe, (BPEPostCrownRequirementProgress{true, awardDate, 5, 100, 2, 30, 1, 15}));
    EXPECT_EQ(withExclusion.fbpeExcludedABPEUsedWorkCount, 2);
}

TEST_F(BPEPostCrownTest, FBPEPrerequisite)
{
    ImageModel *image = records.image(u"Image"_s);
    add(salonOn(awardDate.addDays(-3)), u"Trophy"_s, image);
    add(salonOn(awardDate.addDays(3)), u"Trophy"_s, image);
    // FBPE needs both the ABPE flag and its date: with either one missing the prerequisite is
    // unmet and every count stays at zero, even with a Trophy after the date.
    for (const BPEPostCrownStatus &status : {evaluate(BPELevel::bpe5, awardDate, true, std::nullopt),
                                             evaluate(BPELevel::bpe5, awardDate, false, awardDate)}) {
        EXPECT_FALSE(status.fbpe.prerequisiteMet);
        EXPECT_EQ(status.fbpe.acceptanceCount, 0);
        EXPECT_EQ(status.fbpe.awardCount, 0);
        EXPECT_EQ(status.fbpe.awardedWorkCount, 0);
        EXPECT_EQ(status.fbpeExcludedABPEUsedWorkCount, 0);
    }
}

} // namespace
