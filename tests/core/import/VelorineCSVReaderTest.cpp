/*
 * Tests the CSV import reader layer by layer. decodeCSVText turns bytes into text, checking UTF-8
 * and dropping one leading byte order mark. parseRecords splits text into records numbered by
 * physical line. readCSVText, readCSVData and readCSV add heading matching, blank-record counting
 * and limits on size, fields, columns and rows. Each either returns a CSVReadingResult or fills a
 * VelorineCSVImportError whose kind, row and exact description text are checked here.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CSVImportTestSupport.h"
#include "settings/CSVFieldGuide.h"

using namespace VelorineCSVImport;

namespace {

// Returns the error readCSVData filled in, or nullopt when the bytes were read successfully, so
// table-driven cases can assert that the read failed and then inspect the error.
std::optional<VelorineCSVImportError> readingError(const QByteArray &bytes)
{
    VelorineCSVImportError error;
    if (readCSVData(bytes, &error))
        return std::nullopt;
    return error;
}

// Parses without any heading checks. A parse failure is recorded as a test failure carrying the
// error's description, and the empty list returned makes the caller's size assertion fail rather
// than index past the end.
QList<CSVRecord> records(const QString &text)
{
    VelorineCSVImportError error;
    const auto parsed = parseRecords(text, &error);
    EXPECT_TRUE(parsed) << error.description().toStdString();
    return parsed.value_or(QList<CSVRecord>{});
}

// A named pipe would block the reading for ever (no writer ever comes); only a regular file is
// read, and anything else is refused at once as unreadable.
TEST(VelorineCSVReader, OnlyARegularFileIsReadAndANamedPipeIsRefusedWithoutWaiting)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Three paths that are not regular files: the pipe, the temporary folder itself, and a file
    // never created. Each must fail as unreadableCSV.
    for (const QString &path : {pipe, folder.path(), folder.filePath(QStringLiteral("missing.csv"))}) {
        VelorineCSVImportError error;
        EXPECT_FALSE(readCSV(path, &error)) << path.toStdString();
        EXPECT_EQ(error.kind(), VelorineCSVImportError::Kind::unreadableCSV) << path.toStdString();
    }
}

} // namespace

TEST(VelorineCSVReader, ReadsTheSettingsExampleFile)
{
    const CSVReadingResult result = readText(QString::fromUtf8(CSVFieldGuide::exampleCSV()));
    // The heading line counts as row 1, so the two data rows carry row numbers 2 and 3.
    ASSERT_EQ(result.sourceRows.size(), 2);
    EXPECT_EQ(result.rowsRead, 2);
    EXPECT_EQ(result.rowsIgnored, 0);
    EXPECT_TRUE(result.ignoredColumnHeadings.isEmpty());
    EXPECT_EQ(result.sourceRows[0].rowNumber, 2);
    EXPECT_EQ(result.sourceRows[1].rowNumber, 3);
    EXPECT_EQ(result.sourceRows[0].rawValue(CSVHeading::imageTitle), QStringLiteral("Morning Tide"));
    EXPECT_EQ(result.sourceRows[1].rawValue(CSVHeading::notes), QStringLiteral("Second example row"));
}

TEST(VelorineCSVReader, TokenizerFieldsFollowTheQuotingRules)
{
    struct Case {
        QString text;
        QStringList fields;
    };
    // Each case traces one quoting rule. A doubled quote inside quotes yields one quote, and white
    // space before an opening quote stays in the field. Text after a closing quote is appended, so
    // "abc"def gives abcdef. An empty quoted part contributes nothing, so "" "x" gives " x". Two
    // commas give three empty fields.
    const QList<Case> cases{
        {QStringLiteral("\"Dawn, Mist\",Bristol International"),
         {QStringLiteral("Dawn, Mist"), QStringLiteral("Bristol International")}},
        {QStringLiteral("\"He said \"\"yes\"\"\""), {QStringLiteral("He said \"yes\"")}},
        {QStringLiteral("  \"a\""), {QStringLiteral("  a")}},
        {QStringLiteral("\"abc\"def"), {QStringLiteral("abcdef")}},
        {QStringLiteral("\"\" \"x\""), {QStringLiteral(" x")}},
        {QStringLiteral("\"a\" ,b"), {QStringLiteral("a "), QStringLiteral("b")}},
        {QStringLiteral(",,"), {QString(), QString(), QString()}},
        // A non-breaking space counts as white space before an opening quote.
        {QStringLiteral("\u00A0\"q\""), {QStringLiteral("\u00A0q")}},
    };
    for (const Case &testCase : cases) {
        const auto parsed = records(testCase.text);
        ASSERT_EQ(parsed.size(), 1) << testCase.text.toStdString();
        EXPECT_EQ(parsed[0].values, testCase.fields) << testCase.text.toStdString();
    }
}

TEST(VelorineCSVReader, LinesAreCountedAcrossEveryLineBreakInsideAndOutsideQuotes)
{
    for (const QString &lineBreak : {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        const QString text = QStringLiteral("h") + lineBreak + QStringLiteral("\"a") + lineBreak +
                             QStringLiteral("b\",c") + lineBreak + QStringLiteral("d");
        const auto parsed = records(text);
        ASSERT_EQ(parsed.size(), 3);
        EXPECT_EQ(parsed[0].rowNumber, 1);
        EXPECT_EQ(parsed[1].rowNumber, 2);
        EXPECT_EQ(parsed[1].values[0], QStringLiteral("a") + lineBreak + QStringLiteral("b"));
        EXPECT_EQ(parsed[2].rowNumber, 4);
    }
}

TEST(VelorineCSVReader, MalformedQuotesNameTheLine)
{
    struct Case {
        QString text;
        qint64 row;
    };
    const QList<Case> cases{
        {QStringLiteral("Image Title,Salon Name\na,b\nc,d\ne,f\nabc\"def,x"), 5},
        {QStringLiteral("h\nx\n\"open\nmore\nmore"), 5},
        {QStringLiteral("\"a\"b\"c"), 1},
    };
    for (const Case &testCase : cases) {
        const auto error = readingError(testCase.text.toUtf8());
        ASSERT_TRUE(error) << testCase.text.toStdString();
        EXPECT_EQ(error->kind(), VelorineCSVImportError::Kind::malformedCSV);
        EXPECT_EQ(error->row(), testCase.row) << testCase.text.toStdString();
    }
    EXPECT_EQ(VelorineCSVImportError::malformedCSV(7).description(),
              QStringLiteral("The CSV file contains a malformed quoted field near row 7."));
}

TEST(VelorineCSVReader, FilesThatCannotBeReadFailWithTheirTexts)
{
    struct Case {
        QByteArray bytes;
        QString description;
    };
    // Text made only of line breaks has no usable heading, so both required headings are listed,
    // after a line break and separated by a comma and a space.
    const QString missingBoth =
        QStringLiteral("The CSV file is missing required column headings:\nImage Title, Salon Name");
    // Only truly empty input gets the empty-file text. The last three byte strings are invalid
    // UTF-8: stray 0xFF and 0xFE bytes, a multibyte sequence cut off at the end, and an encoded
    // surrogate.
    const QList<Case> cases{
        {QByteArray(), QStringLiteral("The selected CSV file is empty.")},
        {QByteArray("\n"), missingBoth},
        {QByteArray("\n\n\n"), missingBoth},
        {QByteArray("Image Title,Judge\nx,y"),
         QStringLiteral("The CSV file is missing required column headings:\nSalon Name")},
        {QByteArray("Image Title,Salon Name\n\xff\xfe,x"), QStringLiteral("Velorine could not read this file as UTF-8 CSV.")},
        {QByteArray("Image Title,Salon Name\nCaf\xc3"), QStringLiteral("Velorine could not read this file as UTF-8 CSV.")},
        // An encoded surrogate is not UTF-8.
        {QByteArray("Image Title,Salon Name\n\xed\xa0\x80"), QStringLiteral("Velorine could not read this file as UTF-8 CSV.")},
    };
    for (const Case &testCase : cases) {
        const auto error = readingError(testCase.bytes);
        ASSERT_TRUE(error) << testCase.bytes.toStdString();
        EXPECT_EQ(error->description(), testCase.description) << testCase.bytes.toStdString();
    }
}

TEST(VelorineCSVReader, AFileAboveTheLimitIsRefusedUnread)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Image Title,Salon Name\n");
    // The file is resized to 65 MiB without writing its contents, so the refusal must come from
    // the size alone.
    ASSERT_TRUE(file.resize(65LL * 1024 * 1024));
    file.close();
    VelorineCSVImportError error;
    EXPECT_FALSE(readCSV(path, &error));
    EXPECT_EQ(error.description(),
              QStringLiteral("The CSV file is too large to import (the limit is 64 MiB)."));

    // The limit is 64 MiB exactly, as the message says: one byte more is refused unread, while a
    // file of exactly 64 MiB is read (and here ends at its first field, which is far too long).
    QByteArray content("Image Title,Salon Name\n");
    // The heading line is padded with x's to 64 MiB plus one byte in total, so the file is one
    // byte over the limit.
    content.append(QByteArray(64LL * 1024 * 1024 + 1 - content.size(), 'x'));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
    file.close();
    EXPECT_FALSE(readCSV(path, &error));
    EXPECT_EQ(error.kind(), VelorineCSVImportError::Kind::fileTooLarge);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Truncating to exactly 64 MiB passes the size check. The read then fails on row 2, whose run
    // of x's far exceeds the 10,000-character field limit, and the whole error, kind and row, is
    // compared.
    ASSERT_TRUE(file.resize(64LL * 1024 * 1024));
    file.close();
    EXPECT_FALSE(readCSV(path, &error));
    EXPECT_EQ(error, VelorineCSVImportError::fieldTooLong(2));

    VelorineCSVImportError missing;
    EXPECT_FALSE(readCSV(folder.filePath(QStringLiteral("absent.csv")), &missing));
    EXPECT_EQ(missing.kind(), VelorineCSVImportError::Kind::unreadableCSV);
}

// The heading follows the mark directly, so the first heading only matches Image Title once the
// mark is gone.
TEST(VelorineCSVReader, AByteOrderMarkIsDroppedBeforeTheHeadings)
{
    VelorineCSVImportError error;
    const auto result = readCSVData(QByteArray("\xef\xbb\xbfImage Title,Salon Name\nDawn,Bristol"), &error);
    ASSERT_TRUE(result) << error.description().toStdString();
    ASSERT_EQ(result->sourceRows.size(), 1);
    EXPECT_EQ(result->sourceRows[0].rawValue(CSVHeading::imageTitle), QStringLiteral("Dawn"));
}

TEST(VelorineCSVReader, DecodingDropsExactlyOneLeadingByteOrderMark)
{
    const QByteArray mark("\xef\xbb\xbf");
    // A U+FEFF beyond the first leading mark survives decoding. The reading functions remove such
    // characters later, as the next test shows.
    const QString kept(QChar(0xFEFF));
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Only one leading mark is dropped. A second mark, or one that is not at the start, stays as
    // U+FEFF. Empty bytes decode to an empty string rather than failing.
    const QList<Case> cases{
        {QByteArray(), QString()},
        {mark, QString()},
        {mark + "a", QStringLiteral("a")},
        {mark + mark + "a", kept + QStringLiteral("a")},
        {mark + mark + mark + "a", kept + kept + QStringLiteral("a")},
        {"a" + mark, QStringLiteral("a") + kept},
    };
    for (const Case &testCase : cases) {
        const auto text = decodeCSVText(testCase.bytes);
        ASSERT_TRUE(text) << testCase.bytes.toHex().toStdString();
        EXPECT_EQ(*text, testCase.text) << testCase.bytes.toHex().toStdString();
    }
    // Dropping the mark does not skip validation: an invalid byte after it still fails decoding.
    EXPECT_FALSE(decodeCSVText(mark + "\xff"));
}

TEST(VelorineCSVReader, NulAndZeroWidthNoBreakSpacesAreDroppedWhereverTheyStand)
{
    const QByteArray mark("\xef\xbb\xbf");
    const QByteArray nul(1, '\0');
    // These files scatter marks and NUL characters before quotes, inside headings, and inside and
    // at the ends of quoted and unquoted cells. All must match both headings and give exactly the
    // same cell values.
    const QList<QByteArray> files{
        mark + "Image Title,Salon Name\nDawn,Bristol International",
        mark + mark + "\"Image Title\",Salon Name\nDawn,Bristol International",
        mark + mark + mark + "\"Image Title\",Salon Name\nDawn,Bristol International",
        "Image" + mark + " Title,Salon" + nul + " Name\nDawn,Bristol International",
        "Image Title,Salon Name\n" + mark + "\"Da" + nul + "wn\"" + nul + ",\"Bristol" + mark + " International\"",
        "Image Title,Salon Name\nD" + nul + "awn," + mark + "Bristol" + nul + " International" + mark,
    };
    for (const QByteArray &bytes : files) {
        VelorineCSVImportError error;
        const auto result = readCSVData(bytes, &error);
        ASSERT_TRUE(result) << bytes.toHex().toStdString() << ": " << error.description().toStdString();
        EXPECT_TRUE(result->ignoredColumnHeadings.isEmpty()) << bytes.toHex().toStdString();
        ASSERT_EQ(result->sourceRows.size(), 1) << bytes.toHex().toStdString();
        EXPECT_EQ(result->sourceRows[0].rawValue(CSVHeading::imageTitle), QStringLiteral("Dawn"))
            << bytes.toHex().toStdString();
        EXPECT_EQ(result->sourceRows[0].rawValue(CSVHeading::salonName), QStringLiteral("Bristol International"))
            << bytes.toHex().toStdString();
    }

    // Names that differ only by such characters propose one salon.
    MemoryRecords store;
    const auto analysed = store.analyse(QStringLiteral("Image Title,Salon Name\nDawn,Bristol International\n"
                                                       "Mist,Bristol\uFEFF International\nFog,Bristol") +
                                        QChar(0) + QStringLiteral(" International"));
    EXPECT_EQ(analysed.summary.proposedNewSalons, 1);
}

TEST(VelorineCSVReader, HeadingsMatchIgnoringCaseAndEndsAndTheRestAreIgnored)
{
    // Headings match after trimming and ignoring case, but inner spacing must be exact, so
    // ImageTitle and "Image  Title" are ignored. The empty heading and the second score column are
    // not listed as ignored, while Judge is.
    const CSVReadingResult result = readText(QStringLiteral(
        " image title ,SALON NAME,Judge,ImageTitle,Image  Title,,Score,score\nDawn,Bristol,J,x,y,z,12,13"));
    EXPECT_EQ(result.ignoredColumnHeadings,
              (QStringList{QStringLiteral("Judge"), QStringLiteral("ImageTitle"), QStringLiteral("Image  Title")}));
    ASSERT_EQ(result.sourceRows.size(), 1);
    const CSVSourceRow &row = result.sourceRows[0];
    EXPECT_EQ(row.rawValue(CSVHeading::imageTitle), QStringLiteral("Dawn"));
    EXPECT_EQ(row.rawValue(CSVHeading::salonName), QStringLiteral("Bristol"));
    // A heading in several columns takes its first column.
    EXPECT_EQ(row.rawValue(CSVHeading::score), QStringLiteral("12"));
    // Notes has no column here, so its value reads as an empty string.
    EXPECT_EQ(row.rawValue(CSVHeading::notes), QString());
}

TEST(VelorineCSVReader, BlankRecordsAreIgnoredAndCounted)
{
    struct Case {
        QString text;
        qint64 read;
        qint64 ignored;
    };
    // A trailing line break adds no record, but an empty line counts as ignored. A record is
    // ignored when both required cells are blank or only white space, even if other columns hold
    // text, as with ",,only judge". ",Bristol," is read because Salon Name has content.
    const QList<Case> cases{
        {QStringLiteral("Image Title,Salon Name"), 0, 0},
        {QStringLiteral("Image Title,Salon Name\n"), 0, 0},
        {QStringLiteral("Image Title,Salon Name\n\n"), 0, 1},
        {QStringLiteral("Image Title,Salon Name,Judge\n,,\n,,only judge\n"), 0, 2},
        {QStringLiteral("Image Title,Salon Name,Notes\n,,a note\n,Bristol,\n  ,  ,\n"), 1, 2},
    };
    for (const Case &testCase : cases) {
        const CSVReadingResult result = readText(testCase.text);
        EXPECT_EQ(result.rowsRead, testCase.read) << testCase.text.toStdString();
        EXPECT_EQ(result.rowsIgnored, testCase.ignored) << testCase.text.toStdString();
        EXPECT_EQ(result.sourceRows.size(), testCase.read);
    }
    // Cells are kept exactly as read; short records leave the rest empty.
    const CSVReadingResult kept = readText(QStringLiteral("Image Title,Salon Name,Notes\n  Dawn ,Bristol"));
    ASSERT_EQ(kept.sourceRows.size(), 1);
    EXPECT_EQ(kept.sourceRows[0].rawValue(CSVHeading::imageTitle), QStringLiteral("  Dawn "));
    EXPECT_EQ(kept.sourceRows[0].rawValue(CSVHeading::notes), QString());
}

TEST(VelorineCSVReader, FieldsColumnsAndRowsBeyondTheirBoundsAreRefusedWithTheirLimit)
{
    const QString headings = QStringLiteral("Image Title,Salon Name,Notes\n");
    // Exactly 10,000 characters, the field limit, used below to show that the bound itself is
    // accepted.
    const QString longest(10000, u'x');
    // Characters outside the Basic Multilingual Plane count once, though the text holds each in two
    // code units; the NUL and U+FEFF the reader drops do not count at all.
    const QString astral = QStringLiteral("\U0001F600");
    // 5,000 plus 5,000 astral characters make 10,000 counted characters; the NUL and U+FEFF
    // between them add nothing.
    const QString longestAstral = astral.repeated(5000) + QChar(0) + QChar(0xFEFF) + astral.repeated(5000);
    struct Case {
        const char *what;
        QString text;
        QString description;
    };
    // In the quoted case the field is one quote, 9,998 y's, one quote and "a", so 10,001
    // characters. Appending 998 commas to the three headings gives 1,001 columns. The field
    // spanning lines counts its line break, giving 10,001, and is reported at row 2, where it
    // starts.
    const QList<Case> cases{
        {"a 50-million-character title", headings + QString(50000000, u'T') + QStringLiteral(",Bristol\n"),
         QStringLiteral(
             "The CSV file has a field longer than Velorine can import near row 2 (the limit is 10,000 "
             "characters).")},
        {"a quoted field one character too long, its doubled quotes counted once",
         headings + QStringLiteral("Dawn,Bristol\n\"\"\"") + QString(9998, u'y') +
             QStringLiteral("\"\"a\"\n"),
         QStringLiteral(
             "The CSV file has a field longer than Velorine can import near row 3 (the limit is 10,000 "
             "characters).")},
        {"10,001 characters outside the Basic Multilingual Plane",
         headings + astral.repeated(10001) + QStringLiteral(",Bristol\n"),
         QStringLiteral(
             "The CSV file has a field longer than Velorine can import near row 2 (the limit is 10,000 "
             "characters).")},
        {"a quoted field spanning lines",
         headings + QStringLiteral("Dawn,Bristol,\"") + longest + QStringLiteral("\n") +
             QStringLiteral("\"\n"),
         QStringLiteral(
             "The CSV file has a field longer than Velorine can import near row 2 (the limit is 10,000 "
             "characters).")},
        {"a heading line of 1,001 columns", headings.trimmed() + QStringLiteral(",").repeated(998) + u'\n',
         QStringLiteral(
             "The CSV file has more columns than Velorine can import near row 1 (the limit is 1,000).")},
        {"a data record of a million columns",
         headings + QStringLiteral("Dawn,Bristol\n") + QStringLiteral(",").repeated(1000000) + u'\n',
         QStringLiteral(
             "The CSV file has more columns than Velorine can import near row 3 (the limit is 1,000).")},
        {"100,001 rows", headings + QStringLiteral("Dawn,Bristol\n").repeated(100001),
         QStringLiteral(
             "The CSV file has more rows than Velorine can import at once (the limit is 100,000).")},
    };
    for (const Case &c : cases) {
        VelorineCSVImportError error;
        EXPECT_FALSE(readCSVText(c.text, &error)) << c.what;
        EXPECT_EQ(error.description(), c.description) << c.what;
    }

    // At their bounds: fields of 10,000 characters, 1,000 columns, and 100,000 rows read with
    // blank records between them, which are not rows to import.
    VelorineCSVImportError error;
    const auto atBounds = readCSVText(headings.trimmed() + QStringLiteral(",").repeated(997) + u'\n' +
                                          longest + QStringLiteral(",Bristol\n\n") + longestAstral +
                                          QStringLiteral(",Bristol\n\n") +
                                          QStringLiteral("Dawn,Bristol\n,,\n").repeated(99998),
                                      &error);
    ASSERT_TRUE(atBounds) << error.description().toStdString();
    EXPECT_EQ(atBounds->rowsRead, 100000);
    EXPECT_EQ(atBounds->rowsIgnored, 2 + 99998);
    EXPECT_EQ(atBounds->sourceRows.first().rawValue(CSVHeading::imageTitle), longest);
    EXPECT_EQ(atBounds->sourceRows[1].rawValue(CSVHeading::imageTitle), astral.repeated(10000));
    EXPECT_EQ(atBounds->sourceRows.last().rowNumber, 200000);
}

TEST(VelorineCSVReader, TheWholeTextIsCheckedBeforeMissingHeadingsAreReported)
{
    VelorineCSVImportError error;
    // Title and Salon match neither required heading, yet the stray quote on row 3 is reported
    // first, because the whole text is parsed before headings are checked.
    EXPECT_FALSE(readCSVText(QStringLiteral("Title,Salon\nDawn,Bristol\nab\"c,d\n"), &error));
    EXPECT_EQ(error, VelorineCSVImportError::malformedCSV(3));
    EXPECT_FALSE(readCSVText(QStringLiteral("Title,Salon\nDawn,Bristol\n"), &error));
    EXPECT_EQ(error.kind(), VelorineCSVImportError::Kind::missingRequiredHeadings);
}
