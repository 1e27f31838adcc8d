/*
 * Checks PSA star-path progress against records from TestRecords. Entries count toward a path only
 * when the salon has PSA patronage, the path code and division match exactly and the result is
 * counted. Unique titles come from each entry's title key after folding. The tests check per-path
 * statuses and the all-path summary against each other, and check which entries need review. A
 * fixture backed by a temporary settings file covers storing a formal award level and date under
 * per-path keys, where the not-applicable path reads and writes nothing.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/engines/FederationTestRecords.h"
#include "engines/PSAEngine.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// count accepted PIDC entries spread evenly over titleCount titles.
PSAStarPathStatus pidcStatus(qint64 count, qint64 titleCount)
{
    // Title i % titleCount spreads entries round-robin. Once count reaches titleCount there are
    // exactly titleCount distinct titles, for example 18 entries over 1 title all use "Title 0".
    TestRecords records;
    SalonModel *salon = records.salon({.hasPSAPatronage = true});
    for (qint64 i = 0; i < count; ++i) {
        records.entry({.submittedTitle = u"Title %1"_s.arg(i % titleCount),
                       .psaDivisionValue = u"PID"_s,
                       .psaStarPathValue = u"PIDC"_s,
                       .statusValue = u"Acceptance"_s,
                       .salon = salon});
    }
    return PSAEngine::status(records.entries(), PSAStarPath::pidColour);
}

TEST(PSAEngine, NoEntries)
{
    // With nothing to count, every path still gets a status, each waiting on the 1-star rung.
    const PSAPathStatusSummary summary = PSAEngine::pathStatuses({});
    EXPECT_EQ(summary.entriesNeedingReviewCount, 0);
    QStringList ids;
    for (const PSAStarPathStatus &status : summary.statuses) {
        ids.append(status.id());
        EXPECT_EQ(status.acceptances, 0);
        EXPECT_EQ(status.uniqueTitles, 0);
        EXPECT_EQ(status.currentStar, PSAStarLevel::none);
        EXPECT_EQ(status.nextRequirement, (PSAStarRequirement{PSAStarLevel::one, 18, 6}));
        EXPECT_EQ(status.progressText(), u"1 Star \u2014 need 18 acceptances and 6 unique titles"_s);
    }
    // The summary covers the nine real paths in this fixed order, and N/A is left out.
    EXPECT_EQ(ids, QStringList({u"PIDC"_s, u"PIDM"_s, u"ND"_s, u"PJD"_s, u"PTDD"_s, u"PTDW"_s, u"PPDC"_s,
                                u"PPDM"_s, u"3DD"_s}));
}

TEST(PSAEngine, StarsAndProgressText)
{
    struct Case {
        qint64 acceptances;
        qint64 titles;
        PSAStarLevel star;
        QString progress;
    };
    // Both figures must be met to hold a star. 18 acceptances with 1 title is still no star, and
    // the text names only the titles still missing. The rungs read from the cases are 18/6, 36/12,
    // 144/48 for four stars and 288/96 for five. Extra acceptances do not make up for titles, so
    // 40 with 11 titles stays at one star.
    const Case cases[] = {
        {18, 1, PSAStarLevel::none, u"1 Star \u2014 need 5 unique titles"_s},
        {17, 6, PSAStarLevel::none, u"1 Star \u2014 need 1 acceptance"_s},
        {18, 6, PSAStarLevel::one, u"2 Stars \u2014 need 18 acceptances and 6 unique titles"_s},
        {20, 6, PSAStarLevel::one, u"2 Stars \u2014 need 16 acceptances and 6 unique titles"_s},
        {40, 11, PSAStarLevel::one, u"2 Stars \u2014 need 1 unique title"_s},
        {36, 12, PSAStarLevel::two, u"3 Stars \u2014 need 36 acceptances and 12 unique titles"_s},
        {143, 48, PSAStarLevel::three, u"4 Stars \u2014 need 1 acceptance"_s},
        {300, 95, PSAStarLevel::four, u"5 Stars \u2014 need 1 unique title"_s},
        {288, 96, PSAStarLevel::five, u"5 Stars achieved"_s},
    };
    for (const Case &c : cases) {
        const PSAStarPathStatus status = pidcStatus(c.acceptances, c.titles);
        EXPECT_EQ(status.acceptances, c.acceptances);
        EXPECT_EQ(status.uniqueTitles, c.titles);
        EXPECT_EQ(status.currentStar, c.star) << c.acceptances << "/" << c.titles;
        EXPECT_EQ(status.progressText(), c.progress);
        // Only five stars leaves no next requirement, and its text says achieved.
        EXPECT_EQ(status.nextRequirement.has_value(), c.star != PSAStarLevel::five);
    }
}

TEST(PSAEngine, TitleKeysAndUniqueTitles)
{
    TestRecords records;
    SalonModel *salon = records.salon({.hasPSAPatronage = true});
    // The image titles carry edge whitespace and a blank, to show that the key trims the image
    // fallback as well.
    ImageModel *harbour = records.image(u"  Harbour\n"_s);
    ImageModel *blank = records.image(u"  "_s);
    auto add = [&](const QString &title, ImageModel *image) {
        return records.entry({.submittedTitle = title,
                              .psaDivisionValue = u"PID"_s,
                              .psaStarPathValue = u"PIDC"_s,
                              .statusValue = u"Acceptance"_s,
                              .image = image,
                              .salon = salon});
    };
    add(u"\u00C9lan"_s, nullptr);
    add(u"elan"_s, nullptr);
    add(u"  ELAN \t"_s, nullptr);
    // A blank submitted title falls back to the image title.
    EntryModel *fromImage = add(u" "_s, harbour);
    add(u"harbour"_s, nullptr);
    EntryModel *blankBoth = add(QString(), blank);
    EntryModel *noImage = add(u"\n"_s, nullptr);

    // The fallback image title is trimmed but keeps its case; folding happens only when counting.
    EXPECT_EQ(PSAEngine::titleKey(*fromImage), u"Harbour"_s);
    EXPECT_EQ(PSAEngine::titleKey(*blankBoth), QString());
    EXPECT_EQ(PSAEngine::titleKey(*noImage), QString());
    const PSAStarPathStatus status = PSAEngine::status(records.entries(), PSAStarPath::pidColour);
    // Seven entries, but the two whose key is empty do not qualify, leaving 5.
    EXPECT_EQ(status.acceptances, 5);
    // The accented, lowercase and padded forms of Élan fold to one title, and "Harbour" and
    // "harbour" fold to another.
    EXPECT_EQ(status.uniqueTitles, 2);
    EXPECT_FALSE(PSAEngine::qualifyingEntries(records.entries(), PSAStarPath::pidColour).contains(blankBoth));
}

TEST(PSAEngine, WhatQualifiesAndWhatNeedsReview)
{
    struct Case {
        const char *name;
        bool psaSalon;
        QString path;
        QString division;
        QString status;
        bool countsForPIDC;
        bool needsReview;
    };
    // The path and division codes are compared case-sensitively. At a PSA salon, a path with no
    // division, the wrong division, an empty path or a miscased code needs review, whatever the
    // result. N/A and a consistent PIDM/PID pair need no review. Salons without PSA patronage
    // never give review entries, even with a broken path.
    const Case cases[] = {
        {"matching path and division", true, u"PIDC"_s, u"PID"_s, u"Acceptance"_s, true, false},
        {"medal counts alike", true, u"PIDC"_s, u"PID"_s, u"FIAP Gold Medal"_s, true, false},
        {"pending", true, u"PIDC"_s, u"PID"_s, u"Pending"_s, false, false},
        {"rejected", true, u"PIDC"_s, u"PID"_s, u"Rejected"_s, false, false},
        {"unknown result", true, u"PIDC"_s, u"PID"_s, u"Accepted"_s, false, false},
        {"division of another path", true, u"PIDC"_s, u"ND"_s, u"Acceptance"_s, false, true},
        {"no division", true, u"PIDC"_s, QString(), u"Acceptance"_s, false, true},
        {"division in other case", true, u"PIDC"_s, u"pid"_s, u"Acceptance"_s, false, true},
        {"path in other case", true, u"pidc"_s, u"PID"_s, u"Acceptance"_s, false, true},
        {"empty path", true, QString(), u"PID"_s, u"Acceptance"_s, false, true},
        {"empty path, rejected", true, QString(), u"PID"_s, u"Rejected"_s, false, true},
        {"not applicable", true, u"N/A"_s, QString(), u"Acceptance"_s, false, false},
        {"other path of the division", true, u"PIDM"_s, u"PID"_s, u"Acceptance"_s, false, false},
        {"no PSA patronage", false, u"PIDC"_s, u"PID"_s, u"Acceptance"_s, false, false},
        {"no PSA patronage, broken path", false, u"XX"_s, QString(), u"Acceptance"_s, false, false},
    };
    for (const Case &c : cases) {
        TestRecords records;
        records.entry({.submittedTitle = u"Title"_s,
                       .psaDivisionValue = c.division,
                       .psaStarPathValue = c.path,
                       .statusValue = c.status,
                       .salon = records.salon({.hasPSAPatronage = c.psaSalon})});
        EXPECT_EQ(PSAEngine::qualifyingEntries(records.entries(), PSAStarPath::pidColour).size(),
                  c.countsForPIDC ? 1 : 0)
            << c.name;
        // The review list and the summary's review count must agree for every case.
        EXPECT_EQ(PSAEngine::entriesNeedingReview(records.entries()).size(), c.needsReview ? 1 : 0) << c.name;
        EXPECT_EQ(PSAEngine::pathStatuses(records.entries()).entriesNeedingReviewCount, c.needsReview ? 1 : 0)
            << c.name;
    }

    // An entry with no salon neither qualifies nor needs review.
    TestRecords withoutSalon;
    withoutSalon.entry({.submittedTitle = u"Title"_s,
                        .psaDivisionValue = u"ND"_s,
                        .psaStarPathValue = u"PIDC"_s,
                        .statusValue = u"Acceptance"_s});
    EXPECT_TRUE(PSAEngine::entriesNeedingReview(withoutSalon.entries()).isEmpty());
    EXPECT_TRUE(PSAEngine::qualifyingEntries(withoutSalon.entries(), PSAStarPath::pidColour).isEmpty());
}

TEST(PSAEngine, EachPathCountsOnlyItsOwnEntries)
{
    TestRecords records;
    SalonModel *salon = records.salon({.hasPSAPatronage = true});
    const QList<std::pair<QString, QString>> pathsAndDivisions = {
        {u"PIDC"_s, u"PID"_s}, {u"PIDM"_s, u"PID"_s}, {u"ND"_s, u"ND"_s},
        {u"PJD"_s, u"PJD"_s},  {u"PTDD"_s, u"PTD"_s}, {u"PTDW"_s, u"PTD"_s},
        {u"PPDC"_s, u"PPD"_s}, {u"PPDM"_s, u"PPD"_s}, {u"3DD"_s, u"3DD"_s},
    };
    // Path number i gets i + 1 entries.
    for (qsizetype i = 0; i < pathsAndDivisions.size(); ++i) {
        // Titles T0..Ti make the unique count equal the entry count for each path.
        for (qsizetype n = 0; n <= i; ++n)
            records.entry({.submittedTitle = u"T%1"_s.arg(n),
                           .psaDivisionValue = pathsAndDivisions[i].second,
                           .psaStarPathValue = pathsAndDivisions[i].first,
                           .statusValue = u"Acceptance"_s,
                           .salon = salon});
    }
    const PSAPathStatusSummary summary = PSAEngine::pathStatuses(records.entries());
    ASSERT_EQ(summary.statuses.size(), 9);
    for (qsizetype i = 0; i < 9; ++i) {
        // Statuses come in the same path order as this table, which matches the order checked in
        // NoEntries.
        EXPECT_EQ(summary.statuses[i].id(), pathsAndDivisions[i].first);
        EXPECT_EQ(summary.statuses[i].acceptances, i + 1);
        EXPECT_EQ(summary.statuses[i].uniqueTitles, i + 1);
    }
}

// The summary hands each path only the entries that store its code; each path's figures must be
// those of the path's status over all entries, whatever else the entries hold.
TEST(PSAEngine, PathStatusesAreEachPathsStatusOverAllEntries)
{
    TestRecords records;
    SalonModel *psa = records.salon({.hasPSAPatronage = true});
    SalonModel *other = records.salon({});
    // The pairs mix valid codes with a miscased code, a trailing space, a mismatched division, N/A
    // and an empty path, so the entries are a realistic mess.
    const QList<std::pair<QString, QString>> pathsAndDivisions = {
        {u"PIDC"_s, u"PID"_s},  {u"pidc"_s, u"PID"_s}, {u"PIDM"_s, u"PID"_s}, {u"ND"_s, u"ND"_s},
        {u"PIDC"_s, u"ND"_s},   {u"N/A"_s, QString()}, {QString(), u"PID"_s}, {u"PTDW"_s, u"PTD"_s},
        {u"PTDD "_s, u"PTD"_s}, {u"3DD"_s, u"3DD"_s},
    };
    const QStringList results{u"Acceptance"_s, u"Rejected"_s, u"FIAP Gold Medal"_s, u"Pending"_s};
    // The result changes every three entries and every eleventh entry is at a salon with no
    // patronage, so the four results, the salons and the path pairs all vary.
    for (int n = 0; n < 240; ++n) {
        const auto &[path, division] = pathsAndDivisions[n % pathsAndDivisions.size()];
        records.entry({.submittedTitle = u"T%1"_s.arg(n % 7),
                       .psaDivisionValue = division,
                       .psaStarPathValue = path,
                       .statusValue = results[(n / 3) % results.size()],
                       .salon = n % 11 == 0 ? other : psa});
    }
    QList<EntryModel *> entries = records.entries();
    // A null pointer in the list: both the summary and the per-path status must skip it rather
    // than dereference it.
    entries.insert(5, nullptr);

    const PSAPathStatusSummary summary = PSAEngine::pathStatuses(entries);
    // The summary holds one status per applicable path, in applicablePaths() order, which the loop
    // relies on for indexing.
    ASSERT_EQ(summary.statuses.size(), applicablePaths().size());
    for (qsizetype i = 0; i < summary.statuses.size(); ++i) {
        const PSAStarPath path = applicablePaths().at(i);
        const PSAStarPathStatus alone = PSAEngine::status(entries, path);
        const PSAStarPathStatus &shown = summary.statuses.at(i);
        SCOPED_TRACE(rawValue(path).toStdString());
        EXPECT_EQ(shown.path, path);
        EXPECT_EQ(shown.acceptances, alone.acceptances);
        EXPECT_EQ(shown.uniqueTitles, alone.uniqueTitles);
        EXPECT_EQ(shown.currentStar, alone.currentStar);
        EXPECT_EQ(shown.progressText(), alone.progressText());
    }
    // This guards against every comparison passing only because both sides are zero.
    EXPECT_GT(summary.statuses.at(0).acceptances, 0);
    // The same pass counts the entries needing review, as the list of them does.
    EXPECT_EQ(summary.entriesNeedingReviewCount, PSAEngine::entriesNeedingReview(entries).size());
    EXPECT_GT(summary.entriesNeedingReviewCount, 0);
}

TEST(PSAEngine, LevelsAndTitles)
{
    const QStringList titles = {u"No Star"_s, u"1 Star"_s,  u"2 Stars"_s,
                                u"3 Stars"_s, u"4 Stars"_s, u"5 Stars"_s};
    for (int raw = 0; raw <= 5; ++raw) {
        // Star levels take plain integers 0..5, and anything outside gives nullopt.
        const auto level = psaStarLevelFromRawValue(raw);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(rawValue(*level), raw);
        EXPECT_EQ(title(*level), titles[raw]);
    }
    EXPECT_EQ(psaStarLevelFromRawValue(6), std::nullopt);
    EXPECT_EQ(psaStarLevelFromRawValue(-1), std::nullopt);

    QStringList formal;
    for (PSAFormalAwardLevel level : allCases<PSAFormalAwardLevel>())
        formal.append(rawValue(level));
    // Formal award levels run past five stars to Galaxy and Diamond, in this order.
    EXPECT_EQ(formal, QStringList({u"None"_s, u"1 Star"_s, u"2 Stars"_s, u"3 Stars"_s, u"4 Stars"_s,
                                   u"5 Stars"_s, u"Galaxy"_s, u"Diamond"_s}));
}

class PSAFormalRatingTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the folder exists before defaults takes a path
    // inside it. Each test gets its own empty file.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.ini"_s)};
};

TEST_F(PSAFormalRatingTest, LevelsRoundTripUnderThePathKey)
{
    EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::nature, defaults), PSAFormalAwardLevel::none);
    PSAEngine::setAwardedLevel(PSAFormalAwardLevel::galaxy, PSAStarPath::nature, defaults);
    // The level is stored as its raw string under a key ending in the path's code.
    EXPECT_EQ(defaults.string(u"settings.photographer.psa.awardedLevel.ND"_s), u"Galaxy"_s);
    // Setting one path leaves the others at none.
    EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::nature, defaults), PSAFormalAwardLevel::galaxy);
    EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::pidColour, defaults), PSAFormalAwardLevel::none);

    // Stored text must match a raw value exactly. Case, wording, a leading space or emptiness read
    // back as none.
    for (const QString &stored : {u"5 stars"_s, u"Five Stars"_s, u" Galaxy"_s, QString()}) {
        defaults.setString(u"settings.photographer.psa.awardedLevel.PIDC"_s, stored);
        EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::pidColour, defaults), PSAFormalAwardLevel::none)
            << stored.toStdString();
    }
    defaults.setString(u"settings.photographer.psa.awardedLevel.PIDC"_s, u"5 Stars"_s);
    EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::pidColour, defaults), PSAFormalAwardLevel::fiveStars);
}

TEST_F(PSAFormalRatingTest, DatesRoundTripAndClear)
{
    const QString key = u"settings.photographer.psa.awardDate.3DD"_s;
    EXPECT_EQ(PSAEngine::awardDate(PSAStarPath::threeD, defaults), std::nullopt);
    const QDateTime date(QDate(2024, 9, 14), QTime(10, 30), Qt::UTC);
    PSAEngine::setAwardDate(date, PSAStarPath::threeD, defaults);
    // The date is stored as a number of reference seconds, and reading it back gives the same
    // instant.
    EXPECT_EQ(defaults.number(key), UserDefaults::referenceSecondsFromDate(date));
    EXPECT_EQ(PSAEngine::awardDate(PSAStarPath::threeD, defaults), date);

    // Clearing writes the number 0, and 0 then reads back as no date.
    PSAEngine::setAwardDate(std::nullopt, PSAStarPath::threeD, defaults);
    EXPECT_EQ(defaults.value(key).toString(), u"0"_s);
    EXPECT_EQ(PSAEngine::awardDate(PSAStarPath::threeD, defaults), std::nullopt);

    // An award from before 2001 is a date, not "no date".
    const QDateTime old(QDate(1998, 5, 1), QTime(0, 0), Qt::UTC);
    PSAEngine::setAwardDate(old, PSAStarPath::threeD, defaults);
    EXPECT_EQ(PSAEngine::awardDate(PSAStarPath::threeD, defaults), old);
    defaults.setString(key, u"not a number"_s);
    // Text that is not a number reads as no date.
    EXPECT_EQ(PSAEngine::awardDate(PSAStarPath::threeD, defaults), std::nullopt);
}

TEST_F(PSAFormalRatingTest, NotApplicableReadsAndWritesNothing)
{
    // Values are written under the N/A keys before the spy exists, so these writes do not count.
    defaults.setString(u"settings.photographer.psa.awardedLevel.N/A"_s, u"Diamond"_s);
    defaults.setNumber(u"settings.photographer.psa.awardDate.N/A"_s, 700000000.0);
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::notApplicable, defaults), PSAFormalAwardLevel::none);
    EXPECT_EQ(PSAEngine::awardDate(PSAStarPath::notApplicable, defaults), std::nullopt);
    PSAEngine::setAwardedLevel(PSAFormalAwardLevel::oneStar, PSAStarPath::notApplicable, defaults);
    PSAEngine::setAwardDate(QDateTime::currentDateTimeUtc(), PSAStarPath::notApplicable, defaults);
    PSAEngine::setAwardDate(std::nullopt, PSAStarPath::notApplicable, defaults);
    // Neither reads nor writes for N/A touch the settings: no changed signal, and the stored
    // Diamond is still there.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(defaults.string(u"settings.photographer.psa.awardedLevel.N/A"_s), u"Diamond"_s);
}

} // namespace

// A path's status reads each entry's title once and folds each distinct text once: its figures
// must stay those of the qualifying entries with their titles folded one by one, titles that
// repeat exactly, differ in case, accents or spaces, or come from the image among them.
TEST(PSAEngine, StatusCountsTheTitlesOfTheQualifyingEntriesFoldedAlike)
{
    TestRecords records;
    SalonModel *psa = records.salon({.hasPSAPatronage = true});
    ImageModel *dawnImage = records.image(u"Dawn"_s);
    ImageModel *untitledImage = records.image(QString());
    struct Row {
        QString submitted;
        ImageModel *image;
        QString status;
    };
    // Six rows spell Dawn in some form or take it from the image, and all fold alike. Noon is
    // rejected. The untitled image and the blank title give empty keys and drop out. DUSK uses its
    // submitted title over the Dawn image, so it folds with Dusk.
    const QList<Row> rows{
        {u"Dawn"_s, nullptr, u"Acceptance"_s},        {u"Dawn"_s, nullptr, u"Acceptance"_s},
        {u"dawn"_s, nullptr, u"FIAP Gold Medal"_s},   {u" Dawn "_s, nullptr, u"Acceptance"_s},
        {u"D\u00E1wn"_s, nullptr, u"Acceptance"_s},   {QString(), dawnImage, u"Acceptance"_s},
        {u"Dusk"_s, nullptr, u"Acceptance"_s},        {u"Noon"_s, nullptr, u"Rejected"_s},
        {QString(), untitledImage, u"Acceptance"_s},  {u"  "_s, nullptr, u"Acceptance"_s},
        {u"DUSK"_s, dawnImage, u"Acceptance"_s},
    };
    for (const Row &row : rows) {
        records.entry({.submittedTitle = row.submitted,
                       .psaDivisionValue = u"PID"_s,
                       .psaStarPathValue = u"PIDC"_s,
                       .statusValue = row.status,
                       .image = row.image,
                       .salon = psa});
    }
    const PSAStarPathStatus status = PSAEngine::status(records.entries(), PSAStarPath::pidColour);
    const QList<EntryModel *> qualifying = PSAEngine::qualifyingEntries(records.entries(), PSAStarPath::pidColour);
    QSet<QString> folded;
    for (const EntryModel *entry : qualifying)
        folded.insert(TextServices::foldingKey(PSAEngine::titleKey(*entry)));
    EXPECT_EQ(status.acceptances, qualifying.size());
    EXPECT_EQ(status.uniqueTitles, folded.size());
    // 11 rows less Noon and the two empty keys give 8 acceptances over two titles, dawn and dusk.
    EXPECT_EQ(status.acceptances, 8);
    EXPECT_EQ(status.uniqueTitles, 2);
}
