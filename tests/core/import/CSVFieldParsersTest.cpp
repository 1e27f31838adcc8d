/*
 * Checks the per-field parsers of the CSV import, each of which returns a value that may be absent
 * and an issue that may be absent. For every field the tests pin down which raw texts are accepted
 * and to what value, which are refused, and the exact message and kind of the issue raised. Blank
 * input is tested on its own, since most fields treat it as no value or as a default without an
 * issue, while Entry Class requires a value.
 */
#include <gtest/gtest.h>

#include "CSVImportTestSupport.h"
#include "import/CSVFieldParsers.h"

using namespace VelorineCSVImport;

namespace {

// Turns an absent issue into an empty string, so a missing issue fails the message comparison
// instead of reading an empty optional.
QString issueText(const std::optional<CSVImportIssue> &issue)
{
    return issue ? issue->message : QString();
}

} // namespace

TEST(CSVFieldParsers, ClosingDatesReadTheirThreeFormsAsALocalCalendarDay)
{
    const QDateTime seventhOfJanuary = local(2026, 1, 7, 12);
    // Accepted forms are year-month-day with two-digit parts and day/month/year with or without
    // leading zeros, so 07/01/2026 is the seventh of January; surrounding whitespace is trimmed,
    // and every form must equal the same noon value.
    for (const QString &text : {QStringLiteral("2026-01-07"), QStringLiteral("07/01/2026"), QStringLiteral("7/1/2026"),
                                QStringLiteral(" 7/01/2026\n")}) {
        const auto parsed = parseClosingDate(text);
        EXPECT_EQ(parsed.value, seventhOfJanuary) << text.toStdString();
        EXPECT_FALSE(parsed.issue) << text.toStdString();
    }
    // A real leap day passes while 31/02/2026 below fails, so days are checked against the
    // calendar.
    EXPECT_EQ(parseClosingDate(QStringLiteral("29/02/2028")).value, local(2028, 2, 29, 12));
    EXPECT_FALSE(parseClosingDate(QStringLiteral("  ")).value);
    EXPECT_FALSE(parseClosingDate(QStringLiteral("  ")).issue);
    for (const QString &text : {QStringLiteral("2026/01/07"), QStringLiteral("7 January 2026"),
                                QStringLiteral("31/02/2026"), QStringLiteral("2026-1-7"), QStringLiteral("07/01/26"),
                                QStringLiteral("\u0661/1/2026"), QStringLiteral("2026-01-07x")}) {
        // Each refused text is padded with a space and a newline, yet the expected message quotes
        // it bare, so the message shows the trimmed input.
        const auto parsed = parseClosingDate(QStringLiteral(" ") + text + QStringLiteral("\n"));
        EXPECT_FALSE(parsed.value) << text.toStdString();
        EXPECT_EQ(issueText(parsed.issue), QStringLiteral("Closing Date not recognised: ") + text);
        EXPECT_EQ(parsed.issue->kind, CSVImportIssueKind::closingDate);
    }
}

TEST(CSVFieldParsers, ScoresAreSignedSixtyFourBitIntegers)
{
    // Accepted texts are explicit signs, zero, padding, and both exact 64-bit limits.
    const QList<std::pair<QString, qint64>> accepted{{QStringLiteral("+85"), 85},
                                                     {QStringLiteral("-3"), -3},
                                                     {QStringLiteral("0"), 0},
                                                     {QStringLiteral(" 12 "), 12},
                                                     {QStringLiteral("9223372036854775807"), INT64_MAX},
                                                     {QStringLiteral("-9223372036854775808"), INT64_MIN}};
    for (const auto &[text, value] : accepted) {
        const auto parsed = parseScore(text);
        EXPECT_EQ(parsed.value, value) << text.toStdString();
        EXPECT_FALSE(parsed.issue);
    }
    // Refused texts are fractions, inner spaces, a lone sign, values one past INT64_MAX or far
    // beyond it, grouping commas, non-ASCII digits and a doubled sign; overflow raises an issue
    // rather than wrapping.
    for (const QString &text : {QStringLiteral("85.5"), QStringLiteral("8 5"), QStringLiteral("+"),
                                QStringLiteral("9223372036854775808"), QStringLiteral("99999999999999999999"),
                                QStringLiteral("1,000"), QStringLiteral("\u0661\u0662"), QStringLiteral("--1")}) {
        const auto parsed = parseScore(text);
        EXPECT_FALSE(parsed.value) << text.toStdString();
        EXPECT_EQ(issueText(parsed.issue), QStringLiteral("Score is not a valid integer: ") + text);
    }
    EXPECT_FALSE(parseScore(QString()).issue);
}

TEST(CSVFieldParsers, VocabularyFieldsAcceptTheirRawValuesIgnoringCase)
{
    // Matching trims and ignores case, and a blank Image Type or Status takes a default instead of
    // failing.
    EXPECT_EQ(parseEntryClass(QStringLiteral("  open colour ")).value, EntryClass::openColour);
    EXPECT_EQ(parseEntryClass(QStringLiteral("OTHER")).value, EntryClass::other);
    EXPECT_EQ(parseImageType(QString()).value, ImageType::projectedImage);
    EXPECT_EQ(parseImageType(QStringLiteral("pR")).value, ImageType::print);
    EXPECT_EQ(parseStatus(QString()).value, EntryStatus::pending);
    EXPECT_EQ(parseStatus(QStringLiteral("fiap gold medal")).value, EntryStatus::fiapGoldMedal);
    EXPECT_EQ(parseStatus(QStringLiteral("hm (honourable mention)")).value, EntryStatus::honourableMention);
    // Country accepts an alias and yields the full country name.
    EXPECT_EQ(parseCountry(QStringLiteral(" usa ")).value, Country(QStringLiteral("United States")));
    EXPECT_FALSE(parseCountry(QString()).issue);
    EXPECT_EQ(parsePSAPath(QStringLiteral("pid colour")).value, PSAStarPath::pidColour);
    EXPECT_EQ(parsePSAPath(QStringLiteral("ptdw")).value, PSAStarPath::photoTravelWorldInFocus);
    // These texts, the empty one included, mean no PSA path and raise no issue.
    for (const QString &none : {QStringLiteral("n/a"), QStringLiteral("not applicable — no psa star path"), QString()}) {
        const auto parsed = parsePSAPath(none);
        EXPECT_FALSE(parsed.value) << none.toStdString();
        EXPECT_FALSE(parsed.issue) << none.toStdString();
    }

    struct Refused {
        std::optional<CSVImportIssue> issue;
        CSVImportIssueKind kind;
        QString message;
    };
    // Matching is on the stored codes, not display words: pR is read as a print yet Print is
    // refused, and HM is refused while the full honourable-mention label passes. The Atlantis
    // message quotes the trimmed text.
    const QList<Refused> refused{
        {parseEntryClass(QStringLiteral(" ")).issue, CSVImportIssueKind::entryClass,
         QStringLiteral("Entry Class is required")},
        {parseEntryClass(QStringLiteral("Open Color")).issue, CSVImportIssueKind::entryClass,
         QStringLiteral("Entry Class not recognised: Open Color")},
        {parseImageType(QStringLiteral("Print")).issue, CSVImportIssueKind::imageType,
         QStringLiteral("Image Type not recognised: Print")},
        {parseStatus(QStringLiteral("HM")).issue, CSVImportIssueKind::status, QStringLiteral("Status not recognised: HM")},
        {parseStatus(QStringLiteral("Accepted")).issue, CSVImportIssueKind::status,
         QStringLiteral("Status not recognised: Accepted")},
        {parsePSAPath(QStringLiteral("PID")).issue, CSVImportIssueKind::psaPath,
         QStringLiteral("PSA Path not recognised: PID")},
        {parseCountry(QStringLiteral(" Atlantis ")).issue, CSVImportIssueKind::country,
         QStringLiteral("Country not recognised: Atlantis")},
    };
    for (const Refused &case_ : refused) {
        // An absent issue stops the test here, before issue-> is read.
        ASSERT_TRUE(case_.issue) << case_.message.toStdString();
        EXPECT_EQ(case_.issue->message, case_.message);
        EXPECT_EQ(case_.issue->kind, case_.kind);
    }
}
