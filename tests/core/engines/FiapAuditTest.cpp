/*
 * Exercises FIAPEngine's audit of a FiapCareer's entries: which entries become included result
 * records, which are excluded and for what reason, which validation messages are raised, and the
 * order of each list. Further tests cover patronageYear parsing of FIAP references and the
 * fallbacks for titles and salon names. They also cover the ten-per-work cap on results from 2026
 * onwards, seen through workEligibility and status, record ordering through recordPrecedes, and
 * grouping by image id. Each test builds its own career, so entry ids such as ENT-1 follow that
 * test's creation order.
 */
#include <gtest/gtest.h>

#include "FiapCareer.h"
#include "engines/FIAPEngine.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The third detail line of every missing-year warning; both warnings in the test below end with
// it.
const QString yearAdvice = u"Enter the salon\u2019s FIAP reference in a format such as 2026/123. This result will then be included in application-eligible totals."_s;

QStringList titlesOf(const QList<FIAPResultRecord> &records)
{
    QStringList titles;
    for (const FIAPResultRecord &record : records)
        titles << record.imageTitle;
    return titles;
}

// Record ids in list order. The tests expect these to read ENT-n, numbered by creation order
// within the career.
QStringList idsOf(const QList<FIAPResultRecord> &records)
{
    QStringList ids;
    for (const FIAPResultRecord &record : records)
        ids << record.id();
    return ids;
}

TEST(FiapAudit, PatronageYearIsAWordOfItsOwnFrom1900To2099)
{
    // The year is the first run of four digits that stands as a word of its own, from 1900 to 2099
    // inclusive. In "ref 1999 and 2026" the first run wins. A letter or underscore touching the
    // digits, or a fifth digit, makes the run part of a longer word, and surrounding whitespace is
    // ignored.
    const QList<std::pair<QString, std::optional<qint64>>> cases = {
        {u"2026/123"_s, 2026},
        {u"FIAP 2019-045"_s, 2019},
        {u"  2024/7 \n"_s, 2024},
        {u"1900/1"_s, 1900},
        {u"2099"_s, 2099},
        {u"ref 1999 and 2026"_s, 1999},
        {u"S2026/01"_s, std::nullopt},
        {u"2026265"_s, std::nullopt},
        {u"2026_12"_s, std::nullopt},
        {u"1899/3"_s, std::nullopt},
        {u"2100/4"_s, std::nullopt},
        {u"ABC"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u"\u00C92026"_s, std::nullopt},
        // The same letter with its accent as a combining mark, and marks or connectors after
        // the digits, are part of the word as well.
        {u"E\u03012026/1"_s, std::nullopt},
        {u"2026\u0301/1"_s, std::nullopt},
        {u"2026\u203F1"_s, std::nullopt},
        {u"E\u0301 2026/1"_s, 2026},
        {u"2026\u00E9"_s, std::nullopt},
        {u"\u0416 2025/3"_s, 2025},
        // Word boundaries look through format characters (zero-width space, soft hyphen), so
        // these digits touch the letters or the end of the word; a mark after a separator
        // belongs to no word.
        {u"FIAP\u200B2026/1"_s, std::nullopt},
        {u"2026\u200B/1"_s, std::nullopt},
        {u"2026\u00AD"_s, std::nullopt},
        {u"/\u03012026"_s, 2026},
        {u"2025\u200B"_s, std::nullopt},
        {u"\u200B2025/1"_s, 2025},
        // Decimal digits of other scripts count by their value.
        {u"20\u0662\u0666/1"_s, 2026},
        {u"19\U0001D7D7\U0001D7D7/2"_s, 1999},
        {u"\u0662\u0660\u0662\u0666/1"_s, std::nullopt},
    };
    // The reference is streamed into each failure, so a broken case can be found in the output.
    for (const auto &[reference, year] : cases)
        EXPECT_EQ(FIAPEngine::patronageYear(reference), year) << reference.toStdString();
}

// A non-blank submitted title wins, trimmed. A blank one falls back to the image's trimmed title,
// and an entry without an image keeps its own title. A blank salon name reads "Unnamed salon" and
// a missing salon reads "No salon".
TEST(FiapAudit, TitlesAndSalonNamesAreTrimmedWithFallbacks)
{
    FiapCareer career;
    ImageModel *image = career.image(u"  Master Title \n"_s);
    SalonModel *blank = career.salon(u"   "_s, u"Wales"_s, u"2026/1"_s);
    SalonModel *named = career.salon(u" Salon of Light "_s, u"Wales"_s, u"2026/1"_s);
    EntryModel *spaces = career.entry(image, blank, u"Acceptance"_s, u"   "_s);
    EntryModel *submitted = career.entry(image, named, u"Acceptance"_s, u" Entered As "_s);
    EntryModel *orphan = career.entry(nullptr, nullptr, u"Acceptance"_s, u"Lonely"_s);

    EXPECT_EQ(FIAPEngine::imageTitle(*spaces), u"Master Title"_s);
    EXPECT_EQ(FIAPEngine::imageTitle(*submitted), u"Entered As"_s);
    EXPECT_EQ(FIAPEngine::imageTitle(*orphan), u"Lonely"_s);
    EXPECT_EQ(FIAPEngine::salonName(*spaces), u"Unnamed salon"_s);
    EXPECT_EQ(FIAPEngine::salonName(*submitted), u"Salon of Light"_s);
    EXPECT_EQ(FIAPEngine::salonName(*orphan), u"No salon"_s);
}

TEST(FiapAudit, EachEntryIsExcludedForTheFirstReasonThatApplies)
{
    FiapCareer career;
    ImageModel *image = career.image(u"Harbour"_s);
    ImageModel *untitled = career.image(u"  "_s);
    SalonModel *fiap = career.salon(u"Lux"_s, u"Wales"_s, u"2026/1"_s);
    // Passing false as the fifth argument makes a salon fail the patronage check; nullopt leaves
    // it without a closing date.
    SalonModel *noPatronage = career.salon(u"Plain"_s, u"Wales"_s, u"2026/2"_s, std::nullopt, false);
    SalonModel *noCountry = career.salon(u"Nowhere"_s, u""_s, u"2026/3"_s);
    SalonModel *blankCountry = career.salon(u"Blank"_s, u"   "_s, u"2026/4"_s);
    SalonModel *unnamed = career.salon(u" "_s, u"Atlantis"_s, u"2026/5"_s, std::nullopt, false);

    struct Case {
        EntryModel *entry;
        std::optional<FIAPExclusionReason> reason;
        QString title;
        QString salon;
    };
    // The checks run in a fixed order, and the first failing one gives the reason. The status
    // check comes first: "Pending", "Rejected", the exact text "Accepted" and an empty result all
    // count as not accepted, even when the salon or image is missing as well. A missing image is
    // reported as "No image" even when a title was typed. This differs from imageTitle(), which
    // returns the typed title.
    const QList<Case> cases = {
        {career.entry(image, noPatronage, u"Pending"_s), FIAPExclusionReason::notAccepted, u"Harbour"_s, u"Plain"_s},
        {career.entry(nullptr, nullptr, u"Rejected"_s), FIAPExclusionReason::notAccepted, u"No image"_s, u"No salon"_s},
        {career.entry(image, fiap, u"Accepted"_s), FIAPExclusionReason::notAccepted, u"Harbour"_s, u"Lux"_s},
        {career.entry(image, fiap, u""_s), FIAPExclusionReason::notAccepted, u"Harbour"_s, u"Lux"_s},
        {career.entry(image, nullptr), FIAPExclusionReason::missingSalon, u"Harbour"_s, u"No salon"_s},
        {career.entry(image, noPatronage), FIAPExclusionReason::noFIAPPatronage, u"Harbour"_s, u"Plain"_s},
        {career.entry(image, unnamed, u"Trophy"_s), FIAPExclusionReason::noFIAPPatronage, u"Harbour"_s, u"Unnamed salon"_s},
        {career.entry(image, noCountry), FIAPExclusionReason::missingCountry, u"Harbour"_s, u"Nowhere"_s},
        {career.entry(image, blankCountry), FIAPExclusionReason::missingCountry, u"Harbour"_s, u"Blank"_s},
        {career.entry(nullptr, fiap, u"Acceptance"_s, u"Typed"_s), FIAPExclusionReason::missingImage, u"No image"_s, u"Lux"_s},
        {career.entry(untitled, fiap, u"Acceptance"_s, u" "_s), FIAPExclusionReason::missingImageTitle, u"Untitled image"_s, u"Lux"_s},
    };
    // Every other result counts, IAAP results included.
    const QStringList counted = {u"IAAP Gold Medal"_s, u"FIAP Ribbon"_s, u"Trophy"_s, u"HM (Honourable Mention)"_s,
                                 u"Certificate"_s, u"Diploma"_s, u"Acceptance"_s};
    // Each of these results passes every check at the Lux salon, and so it adds one included
    // record.
    for (const QString &result : counted)
        career.entry(image, fiap, result);
    // A country that is not a real one still passes the country check; the record keeps the typed
    // text as its raw value.
    SalonModel *typedCountry = career.salon(u"Far"_s, u"Atlantis"_s, u"2026/6"_s);
    EntryModel *atlantis = career.entry(image, typedCountry);

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    // Every entry lands in exactly one of the two lists: the seven counted results plus the
    // Atlantis entry are included, and all the cases are excluded.
    ASSERT_EQ(audit.includedRecords.size() + audit.excludedRecords.size(), career.entries.size());
    EXPECT_EQ(audit.includedRecords.size(), counted.size() + 1);
    for (const Case &c : cases) {
        const auto found = std::find_if(audit.excludedRecords.cbegin(), audit.excludedRecords.cend(),
                                        [&](const FIAPExcludedRecord &r) { return r.entry == c.entry; });
        ASSERT_NE(found, audit.excludedRecords.cend()) << c.entry->id().toStdString();
        EXPECT_EQ(found->reason, *c.reason) << c.entry->id().toStdString();
        EXPECT_EQ(found->imageTitle, c.title);
        EXPECT_EQ(found->salonName, c.salon);
        EXPECT_EQ(found->id(), c.entry->id());
    }
    const auto far = std::find_if(audit.includedRecords.cbegin(), audit.includedRecords.cend(),
                                  [&](const FIAPResultRecord &r) { return r.entry == atlantis; });
    ASSERT_NE(far, audit.includedRecords.cend());
    EXPECT_EQ(far->country.rawValue(), u"Atlantis"_s);
    EXPECT_EQ(far->imageID, image->id());
    // The record's year comes from the salon reference 2026/6.
    EXPECT_EQ(far->patronageYear, 2026);
}

// The sort uses the reason's text rather than its declaration order, so "Entry is pending..."
// comes before "No salon...". Within one reason, Apple precedes zebra. The entry with neither
// image nor salon and no result stops at the missing salon.
TEST(FiapAudit, ExcludedRecordsAreSortedByReasonTextThenTitle)
{
    FiapCareer career;
    ImageModel *zebra = career.image(u"zebra"_s);
    ImageModel *apple = career.image(u"Apple"_s);
    SalonModel *plain = career.salon(u"Plain"_s, u"Wales"_s, u"2026/2"_s, std::nullopt, false);
    SalonModel *noCountry = career.salon(u"Nowhere"_s, u""_s, u"2026/3"_s);
    career.entry(zebra, plain);
    career.entry(zebra, noCountry);
    career.entry(zebra, nullptr, u"Pending"_s);
    career.entry(apple, plain);
    career.entry(nullptr, nullptr);
    career.entry(apple, nullptr, u"Rejected"_s);

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    QStringList order;
    for (const FIAPExcludedRecord &record : audit.excludedRecords)
        order << rawValue(record.reason) + u" / "_s + record.imageTitle;
    EXPECT_EQ(order, (QStringList{u"Entry is pending or rejected / Apple"_s, u"Entry is pending or rejected / zebra"_s,
                                  u"No salon is linked / No image"_s, u"Salon country is missing / zebra"_s,
                                  u"Salon does not have FIAP patronage / Apple"_s,
                                  u"Salon does not have FIAP patronage / zebra"_s}));
}

TEST(FiapAudit, ReferenceWithoutYearIsIncludedWithAWarningAndCapped)
{
    FiapCareer career;
    ImageModel *image = career.image(u"Dunes"_s);
    // A blank reference and one with no year are both still included, with a warning each, and
    // only the 2026/9 result stays counted.
    career.entry(image, career.salon(u" Salon Empty "_s, u"Spain"_s, u"  "_s));
    career.entry(image, career.salon(u"Salon ABC"_s, u"France"_s, u" ABC "_s));
    career.entry(image, career.salon(u"Salon Good"_s, u"Italy"_s, u"2026/9"_s));

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    ASSERT_EQ(audit.includedRecords.size(), 3);
    ASSERT_EQ(audit.validationMessages.size(), 2);
    const FIAPValidationMessage &first = audit.validationMessages.at(0);
    EXPECT_EQ(first.severity, FIAPValidationSeverity::warning);
    EXPECT_EQ(first.imageID, image->id());
    EXPECT_EQ(first.imageTitle, u"Dunes"_s);
    EXPECT_EQ(first.message, u"The FIAP reference does not contain a valid year."_s);
    // The first detail holds the salon name as entered, surrounding spaces included. A blank
    // reference is shown as "No FIAP reference entered"; otherwise the trimmed reference is shown,
    // as with "ABC" below.
    EXPECT_EQ(first.details, (QStringList{u" Salon Empty "_s, u"No FIAP reference entered"_s, yearAdvice}));
    EXPECT_EQ(audit.validationMessages.at(1).details, (QStringList{u"Salon ABC"_s, u"ABC"_s, yearAdvice}));
    EXPECT_NE(first.id, audit.validationMessages.at(1).id);

    // Results whose reference has no year drop out of the counted records: 3 are recorded and 2
    // capped, leaving 1.
    const FIAPStatus status = FIAPEngine::status(career.entries);
    EXPECT_EQ(status.recordedRecords.size(), 3);
    EXPECT_EQ(status.records.size(), 1);
    EXPECT_EQ(status.cappedResultCount(), 2);
}

TEST(FiapAudit, ResultsOf2026OnwardsBeyondTenPerWorkAreCappedLatestFirst)
{
    FiapCareer career;
    ImageModel *image = career.image(u"Lighthouse"_s);
    // Closing dates run from 10 January to 10 December 2026, one per salon. All twelve results are
    // from 2026, two more than the limit allows.
    for (int i = 1; i <= 12; ++i) {
        // Salon 5 has no closing date, so it counts as the latest.
        std::optional<QDateTime> closing;
        if (i != 5)
            closing = FiapCareer::day(2026, i, 10);
        career.entry(image, career.salon(u"Salon %1"_s.arg(i), u"Wales"_s, u"2026/%1"_s.arg(i), closing));
    }

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    ASSERT_EQ(audit.validationMessages.size(), 1);
    const FIAPValidationMessage &message = audit.validationMessages.first();
    EXPECT_EQ(message.severity, FIAPValidationSeverity::info);
    EXPECT_EQ(message.imageTitle, u"Lighthouse"_s);
    EXPECT_EQ(message.message, u"2 results exceed the post-2025 limit of 10 per work."_s);
    // Each detail reads "salon — reference". The two results removed are the latest, Salon 12 and
    // the undated Salon 5, in that order.
    EXPECT_EQ(message.details, (QStringList{u"Salon 12 \u2014 2026/12"_s, u"Salon 5 \u2014 2026/5"_s}));

    const FIAPWorkEligibility work = FIAPEngine::workEligibility(image->id(), audit.includedRecords);
    EXPECT_EQ(work.imageTitle, u"Lighthouse"_s);
    EXPECT_EQ(work.eligibleRecords.size(), 10);
    EXPECT_EQ(idsOf(work.cappedRecords), (QStringList{u"ENT-12"_s, u"ENT-5"_s}));
    // Cap order: by closing date, the one without a date last.
    EXPECT_EQ(work.recordedRecords.first().id(), u"ENT-1"_s);
    EXPECT_EQ(work.recordedRecords.at(10).id(), u"ENT-12"_s);
    EXPECT_EQ(work.recordedRecords.last().id(), u"ENT-5"_s);

    const FIAPStatus status = FIAPEngine::status(career.entries);
    EXPECT_EQ(status.records.size(), 10);
    EXPECT_EQ(status.cappedResultCount(), 2);
    // Counted results plus capped results always equal the recorded total.
    EXPECT_EQ(status.records.size() + status.cappedResultCount(), status.recordedRecords.size());
}

TEST(FiapAudit, CapCountsOnlyYearsFrom2026)
{
    struct Case {
        QList<std::pair<int, int>> yearsAndCounts;
        qsizetype eligible;
        qsizetype capped;
        QString message;
    };
    // Only results from 2026 on count towards the ten. Fifteen 2025 results are never capped. Ten
    // from 2025 plus twelve from 2027 give 20 counted and 2 capped, because the 2025 ones leave
    // the ten untouched. Exactly ten from 2026 raises no message.
    const QList<Case> cases = {
        {{{2025, 15}}, 15, 0, QString()},
        {{{2025, 10}, {2027, 12}}, 20, 2, u"2 results exceed the post-2025 limit of 10 per work."_s},
        {{{2026, 11}}, 10, 1, u"1 result exceed the post-2025 limit of 10 per work."_s},
        {{{2026, 10}}, 10, 0, QString()},
    };
    for (const Case &c : cases) {
        FiapCareer career;
        ImageModel *image = career.image(u"Work"_s);
        int serial = 0;
        for (const auto &[year, count] : c.yearsAndCounts) {
            for (int i = 0; i < count; ++i) {
                ++serial;
                // serial gives every salon a unique name and reference, and the closing month
                // cycles through 1 to 12 via i % 12.
                career.entry(image, career.salon(u"S%1"_s.arg(serial), u"Wales"_s, u"%1/%2"_s.arg(year).arg(serial),
                                                 FiapCareer::day(year, 1 + i % 12, 1)));
            }
        }
        const FIAPStatus status = FIAPEngine::status(career.entries);
        EXPECT_EQ(status.records.size(), c.eligible);
        EXPECT_EQ(status.cappedResultCount(), c.capped);
        EXPECT_EQ(status.records.size() + status.cappedResultCount(), status.recordedRecords.size());
        const FIAPAudit audit = FIAPEngine::audit(career.entries);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(audit.validationMessages.isEmpty());
        } else {
            ASSERT_EQ(audit.validationMessages.size(), 1);
            EXPECT_EQ(audit.validationMessages.first().message, c.message);
            // The message lists one detail per capped result.
            EXPECT_EQ(audit.validationMessages.first().details.size(), c.capped);
        }
    }
}

TEST(FiapAudit, TitleConflictsIgnoreCaseAccentsAndSurroundingSpace)
{
    struct Case {
        QStringList titles;
        QStringList conflict;
    };
    // Titles count as one when they differ only in case, accents (precomposed or combining),
    // surrounding space, or ß against SS. A conflict lists one spelling per distinct title, sorted
    // regardless of case and keeping the first spelling met, so "b" and "B" give "b". The dotless
    // ı keeps Kırmızı apart from Kirmizi.
    const QList<Case> cases = {
        {{u"Sunrise"_s, u"sunrise "_s}, {}},
        {{u"Sunset"_s, u"Sunrise"_s}, {u"Sunrise"_s, u"Sunset"_s}},
        {{u"Caf\u00E9"_s, u"Cafe"_s}, {}},
        {{u"b"_s, u"C"_s, u"a"_s, u"B"_s}, {u"a"_s, u"b"_s, u"C"_s}},
        {{u"Cafe\u0301"_s, u"CAF\u00C9"_s}, {}},
        {{u"Stra\u00DFe"_s, u"STRASSE"_s}, {}},
        // The dotless i is a letter of its own, not an i without a dot.
        {{u"K\u0131rm\u0131z\u0131"_s, u"Kirmizi"_s}, {u"Kirmizi"_s, u"K\u0131rm\u0131z\u0131"_s}},
    };
    for (const Case &c : cases) {
        FiapCareer career;
        ImageModel *image = career.image(u"Master"_s);
        ImageModel *other = career.image(u"Other"_s);
        SalonModel *salon = career.salon(u"Salon"_s, u"Wales"_s, u"2025/1"_s);
        for (const QString &title : c.titles) {
            career.entry(image, salon, u"Acceptance"_s, title);
            // The second image gets the same title each time, so only the first image can raise a
            // conflict.
            career.entry(other, salon, u"Acceptance"_s, u"Other"_s);
        }
        const FIAPAudit audit = FIAPEngine::audit(career.entries);
        if (c.conflict.isEmpty()) {
            EXPECT_TRUE(audit.validationMessages.isEmpty()) << c.titles.join(u',').toStdString();
            continue;
        }
        ASSERT_EQ(audit.validationMessages.size(), 1);
        const FIAPValidationMessage &message = audit.validationMessages.first();
        EXPECT_EQ(message.severity, FIAPValidationSeverity::warning);
        EXPECT_EQ(message.imageID, image->id());
        // The message's title is the first title in the sorted conflict list.
        EXPECT_EQ(message.imageTitle, c.conflict.first());
        EXPECT_EQ(message.message, u"Multiple titles were found for the same image."_s);
        EXPECT_EQ(message.details, c.conflict);
    }
}

TEST(FiapAudit, MessagesAreSortedBySeverityTextThenTitle)
{
    FiapCareer career;
    ImageModel *zulu = career.image(u"Zulu"_s);
    ImageModel *alpha = career.image(u"alpha"_s);
    // Zulu gets a reference without a year, plus eleven 2026 results with dated closings, one over
    // the limit. alpha's entries carry two different titles. This gives one information message
    // and two warnings.
    career.entry(zulu, career.salon(u"No Year"_s, u"Wales"_s, u"ABC"_s));
    for (int i = 1; i <= 11; ++i)
        career.entry(zulu, career.salon(u"S%1"_s.arg(i), u"Wales"_s, u"2026/%1"_s.arg(i), FiapCareer::day(2026, 1, i)));
    SalonModel *salon = career.salon(u"Mix"_s, u"Wales"_s, u"2024/1"_s);
    career.entry(alpha, salon, u"Acceptance"_s, u"Alpha"_s);
    career.entry(alpha, salon, u"Acceptance"_s, u"Omega"_s);

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    QStringList order;
    for (const FIAPValidationMessage &message : audit.validationMessages)
        order << rawValue(message.severity) + u" / "_s + message.imageTitle + u" / "_s + message.message;
    // "Information" sorts before "Warning". Within Warning, the title Alpha, taken from the
    // conflict list rather than the image's own lowercase title, precedes Zulu.
    EXPECT_EQ(order, (QStringList{
                         u"Information / Zulu / 1 result exceed the post-2025 limit of 10 per work."_s,
                         u"Warning / Alpha / Multiple titles were found for the same image."_s,
                         u"Warning / Zulu / The FIAP reference does not contain a valid year."_s,
                     }));
}

TEST(FiapAudit, RecordOrderIsByTitleThenSalonForIdenticalTitles)
{
    FiapCareer career;
    ImageModel *image = career.image(u"x"_s);
    SalonModel *zeta = career.salon(u"zeta"_s, u"Wales"_s, u"2025/1"_s);
    SalonModel *alpha = career.salon(u"Alpha"_s, u"Wales"_s, u"2025/2"_s);
    // The "apple" title sorts before both "Beach" records, so titles are not ordered by raw code
    // point, where "B" would come first.
    career.entry(image, zeta, u"Acceptance"_s, u"Beach"_s);
    career.entry(image, alpha, u"Acceptance"_s, u"Beach"_s);
    career.entry(image, zeta, u"Acceptance"_s, u"apple"_s);
    career.entry(image, alpha, u"Acceptance"_s, u"beach"_s);

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    // Identical titles are ordered by salon name; "beach" differs from "Beach" only in case, so
    // neither precedes the other and it stays after them.
    EXPECT_EQ(idsOf(audit.includedRecords), (QStringList{u"ENT-3"_s, u"ENT-2"_s, u"ENT-1"_s, u"ENT-4"_s}));
    const FIAPResultRecord &upper = audit.includedRecords.at(2);
    const FIAPResultRecord &lower = audit.includedRecords.at(3);
    EXPECT_FALSE(FIAPEngine::recordPrecedes(upper, lower));
    EXPECT_FALSE(FIAPEngine::recordPrecedes(lower, upper));
    // The Alpha salon comes before zeta for the same title, and recordPrecedes holds in one
    // direction only.
    EXPECT_TRUE(FIAPEngine::recordPrecedes(audit.includedRecords.at(1), audit.includedRecords.at(2)));
    EXPECT_FALSE(FIAPEngine::recordPrecedes(audit.includedRecords.at(2), audit.includedRecords.at(1)));
    EXPECT_TRUE(FIAPEngine::recordPrecedes(audit.includedRecords.at(0), audit.includedRecords.at(1)));
}

TEST(FiapAudit, CapOrderPutsAbsentYearsAndDatesLast)
{
    FiapCareer career;
    ImageModel *image = career.image(u"Same"_s);
    // Each entry tests one rule of the cap order. A result without a year goes last even though it
    // has a 2020 date. A 2026 result without a closing date follows the dated ones of its year.
    // The 2019 result comes first despite having no date.
    EntryModel *noYear = career.entry(image, career.salon(u"A"_s, u"Wales"_s, u"none"_s, FiapCareer::day(2020, 1, 1)));
    EntryModel *late = career.entry(image, career.salon(u"B"_s, u"Wales"_s, u"2026/1"_s, FiapCareer::day(2026, 9, 1)));
    EntryModel *undated = career.entry(image, career.salon(u"C"_s, u"Wales"_s, u"2026/2"_s));
    EntryModel *early = career.entry(image, career.salon(u"D"_s, u"Wales"_s, u"2026/3"_s, FiapCareer::day(2026, 2, 1)));
    EntryModel *older = career.entry(image, career.salon(u"E"_s, u"Wales"_s, u"2019/3"_s));

    const FIAPWorkEligibility work = FIAPEngine::workEligibility(image->id(), FIAPEngine::audit(career.entries).includedRecords);
    QList<EntryModel *> order;
    for (const FIAPResultRecord &record : work.recordedRecords)
        order << record.entry;
    EXPECT_EQ(order, (QList<EntryModel *>{older, early, late, undated, noYear}));
    // Only the yearless result is capped, although five results are well under the limit; a
    // missing year removes a result on its own.
    EXPECT_EQ(idsOf(work.cappedRecords), QStringList{noYear->id()});
}

TEST(FiapAudit, EmptyListGivesEmptyResults)
{
    const FIAPAudit audit = FIAPEngine::audit({});
    EXPECT_TRUE(audit.includedRecords.isEmpty());
    EXPECT_TRUE(audit.excludedRecords.isEmpty());
    EXPECT_TRUE(audit.validationMessages.isEmpty());
    // An unknown image id with no records still gets the fallback title "Untitled image".
    const FIAPWorkEligibility work = FIAPEngine::workEligibility(u"X"_s, {});
    EXPECT_EQ(work.imageTitle, u"Untitled image"_s);
    EXPECT_TRUE(work.recordedRecords.isEmpty());
}

TEST(FiapAudit, GroupingKeepsEveryRecordOnceInGivenOrder)
{
    // Grouping an empty list gives an empty map.
    EXPECT_TRUE(groupFIAPResultRecordsByImageID({}).isEmpty());
    FiapCareer career;
    ImageModel *a = career.image(u"A"_s);
    ImageModel *b = career.image(u"B"_s);
    SalonModel *salon = career.salon(u"S"_s, u"Wales"_s, u"2025/1"_s);
    career.entry(a, salon);
    career.entry(b, salon);
    career.entry(a, salon, u"Trophy"_s);
    QList<FIAPResultRecord> records = FIAPEngine::audit(career.entries).includedRecords;
    // The reversed input shows that each group keeps the order it is given, ENT-3 before ENT-1,
    // rather than re-sorting.
    std::reverse(records.begin(), records.end());
    const auto groups = groupFIAPResultRecordsByImageID(records);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(idsOf(groups.value(a->id())), (QStringList{u"ENT-3"_s, u"ENT-1"_s}));
    EXPECT_EQ(idsOf(groups.value(b->id())), (QStringList{u"ENT-2"_s}));
    // Records in a group keep the title of their image; the entries gave no title of their own.
    EXPECT_EQ(titlesOf(groups.value(b->id())), (QStringList{u"B"_s}));
}

} // namespace
