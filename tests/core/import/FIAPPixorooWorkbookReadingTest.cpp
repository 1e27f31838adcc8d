/*
 * Tests how result workbooks are read: each test describes worksheets, or replaces raw parts,
 * packages them as an .xlsx through PixorooWorkbookGenerator, writes the file with the fixture's
 * writeWorkbook and passes it to FIAPPixorooImport::readWorkbook. A success is checked by the
 * sheet it chose, its counts of rows read and ignored, and the kept rows with their values. A
 * failure is checked by its importError and its description. Some tests open an XLSXWorkbookReader
 * themselves so they can lower its bound on unpacked bytes before reading. PixorooCellTexts is
 * also checked alone for how it picks one cell's text.
 */
#include <gtest/gtest.h>

#include "core/import/WorkbookImportTestSupport.h"
#include "formats/ZipArchive.h"
#include "import/FIAPPixorooWorkbookReading.h"
#include "support/ZipTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using Kind = WorkbookCellSpec::Kind;

namespace {

// Fixture whose one helper turns sheet descriptions into a read, so each test states only the
// sheets.
class WorkbookReading : public WorkbookImportTest
{
protected:
    // Returns std::nullopt when the read fails, and fills *failure only when a pointer is given;
    // tests that expect success leave it null.
    std::optional<FIAPPixorooWorkbookReading> read(const QList<WorksheetSpec> &sheets,
                                                   FIAPPixorooWorkbookReadFailure *failure = nullptr)
    {
        return FIAPPixorooImport::readWorkbook(writeWorkbook(PixorooWorkbookGenerator::package(sheets)), failure);
    }
};

} // namespace

// Rows 5 and 9 are the only data rows, with nothing on rows 6 to 8, so each kept row must carry
// its sheet row number rather than its position among the kept rows.
TEST_F(WorkbookReading, HeadingsUnderATitleBlockInAnyFormAndOrderAreFoundAndDataKeepsSheetRowNumbers)
{
    // The headings on row 4, shuffled, as shared, inline and rich-text strings, padded, with extra
    // columns between them; the first sheet has no headings.
    WorksheetSpec cover{u"Cover"_s, {PixorooWorkbookGenerator::textRow(1, {u"Patronage"_s, u"SalonName"_s})}};
    // A title on row 1 and headings on row 4 show that the headings need not open the sheet.
    WorksheetSpec results{u"FIAP Results"_s, {}};
    results.rows.append(PixorooWorkbookGenerator::textRow(1, {u"Pixoroo export"_s}));
    results.rows.append({4,
                         {{u"A"_s, u"Notes"_s, Kind::sharedString},
                          {u"B"_s, u"ImageName"_s, Kind::inlineString},
                          {u"C"_s, u" SalonName "_s, Kind::sharedString},
                          {u"D"_s, u"Patro|nage"_s, Kind::richSharedString},
                          {u"E"_s, u"SectionName"_s, Kind::sharedString},
                          {u"F"_s, u"Accepted"_s, Kind::sharedString},
                          {u"G"_s, u"Award"_s, Kind::sharedString},
                          {u"H"_s, u"AccScore"_s, Kind::sharedString},
                          {u"I"_s, u"Extra"_s, Kind::sharedString},
                          {u"J"_s, u"Score"_s, Kind::sharedString},
                          {u"K"_s, u"Distinction"_s, Kind::sharedString}}});
    // Column A (Notes) and column I (Extra) carry no required heading, and the patronage in D is a
    // number cell rather than text.
    results.rows.append({5,
                         {{u"A"_s, u"ignored"_s, Kind::sharedString},
                          {u"B"_s, u"Misty Harbour"_s, Kind::sharedString},
                          {u"C"_s, u"Northern Lights Salon"_s, Kind::inlineString},
                          {u"D"_s, u"2025123"_s, Kind::number},
                          {u"E"_s, u"Nature"_s, Kind::sharedString},
                          {u"F"_s, u" YES "_s, Kind::sharedString},
                          {u"I"_s, u"extra"_s, Kind::sharedString}}});
    // Row 9 has no section and no accepted value, yet it is still read and kept, as the counts
    // below show.
    results.rows.append({9, {{u"B"_s, u"Dawn"_s, Kind::sharedString}, {u"C"_s, u"Coastal"_s, Kind::sharedString},
                             {u"D"_s, u"2025/200"_s, Kind::sharedString}}});

    // The cover sheet comes first and holds only two of the headings, so the reading must move on
    // to the second sheet.
    const auto reading = read({cover, results});
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->worksheetName, u"FIAP Results"_s);
    EXPECT_EQ(reading->rowsRead, 2);
    EXPECT_EQ(reading->rowsIgnored, 0);
    ASSERT_EQ(reading->rows.size(), 2);
    const ImportSourceRow &first = reading->rows[0];
    EXPECT_EQ(first.rowNumber, 5u);
    // A number cell is taken by its stored digits, unchanged.
    EXPECT_EQ(first.value(PixorooHeading::patronage), u"2025123"_s);
    EXPECT_EQ(first.value(PixorooHeading::salonName), u"Northern Lights Salon"_s);
    EXPECT_EQ(first.value(PixorooHeading::imageName), u"Misty Harbour"_s);
    EXPECT_EQ(first.value(PixorooHeading::accepted), u" YES "_s); // kept untrimmed
    // The award heading exists, but row 5 has no cell in column G, so its value is an empty
    // string.
    EXPECT_EQ(first.value(PixorooHeading::award), QString());
    EXPECT_EQ(reading->rows[1].rowNumber, 9u);
    // Two identical source rows must still be told apart, so every kept row gets its own id.
    EXPECT_NE(reading->rows[0].id, reading->rows[1].id);
}

TEST_F(WorkbookReading, BlankTotalsAndIncompleteRowsAreCountedAsTheyShouldBe)
{
    // Column order follows the generator's sheet: patronage, salon, section, image, accepted. The
    // first two rows hold TOTALS in the salon or image column.
    WorksheetSpec sheet = PixorooWorkbookGenerator::pixorooSheet(
        u"Sheet1"_s, {
                         {u"2025/1"_s, u"Totals"_s, u"Nature"_s, u"x"_s},            // ignored, not read
                         {u"2025/1"_s, u"Salon"_s, u""_s, u"TOTALS"_s},               // ignored, not read
                         {u"   "_s, u" "_s, u"  "_s, u" "_s, u" "_s},                  // blank
                         {u"2025/1"_s, u"Salon"_s, u"Nature"_s, u""_s, u"YES"_s},       // read and ignored
                         {u"totals"_s, u""_s, u""_s, u""_s},                          // first value is TOTALS
                         {u"2025/1"_s, u"Salon"_s, u"Nature"_s, u"Kept"_s, u"YES"_s},
                         {u"2025/1"_s, u"Salon"_s, u"Nature"_s, u"Kept"_s, u"YES"_s}, // duplicates stay
                     });
    // Row 20 has styled cells with no value, so it counts as blank and is ignored.
    sheet.rows.append({20, {{u"A"_s, {}, Kind::styledEmpty}, {u"B"_s, {}, Kind::styledEmpty}}});
    const auto reading = read({sheet});
    ASSERT_TRUE(reading);
    // Read rows are 4, 6 and 7. Ignored rows are the two totals rows, the blank row, row 4 (no
    // image name), the row starting with totals and row 20, which makes six. Only rows 6 and 7 are
    // kept.
    EXPECT_EQ(reading->rowsRead, 3);
    EXPECT_EQ(reading->rowsIgnored, 6);
    EXPECT_EQ(reading->rows.size(), 2);
}

// A sheet with the headings and no data is a successful reading, not a failure.
TEST_F(WorkbookReading, AHeaderAloneIsAResultWithNothingRead)
{
    const auto reading = read({PixorooWorkbookGenerator::pixorooSheet(u"Only headings"_s, {})});
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->rowsRead, 0);
    EXPECT_EQ(reading->rowsIgnored, 0);
    EXPECT_TRUE(reading->rows.isEmpty());
}

TEST_F(WorkbookReading, CellTextsFollowTheirOrderOfPreference)
{
    // Index 0 and 1 of a shared-string table, used by the "s" cases below.
    const QStringList table = {u"Alpine Salon"_s, u"Rich run"_s};
    struct Case {
        XLSXWorksheetCell cell;
        std::optional<QStringList> table;
        QString expected;
    };
    // Builds a column-A cell with a type, an optional stored value and optional inline text.
    const auto cell = [](QString type, std::optional<QString> value, std::optional<QString> inlineText = {}) {
        XLSXWorksheetCell c;
        c.column = u"A"_s;
        c.type = type;
        c.value = value;
        c.inlineString = inlineText;
        return c;
    };
    // For type "s", the stored value is an index into the table: "+1" still picks item 1. An index
    // that is out of range or negative, or a missing table, gives an empty string. A value that is
    // not a number is returned as stored. Inline text is used with or without a table. A number
    // cell with no value is empty.
    const QList<Case> cases = {
        {cell(u"s"_s, u"0"_s), table, u"Alpine Salon"_s},
        {cell(u"s"_s, u"+1"_s), table, u"Rich run"_s},
        {cell(u"s"_s, u"7"_s), table, QString()},        // outside the table: never the digits
        {cell(u"s"_s, u"-1"_s), table, QString()},
        {cell(u"s"_s, u"7"_s), std::nullopt, QString()}, // no table at all
        {cell(u"s"_s, u"x7"_s), table, u"x7"_s},          // not an index: its stored value
        {cell(u"inlineStr"_s, std::nullopt, u"Inline"_s), table, u"Inline"_s},
        {cell(u"inlineStr"_s, std::nullopt, u"Inline"_s), std::nullopt, u"Inline"_s},
        {cell(u"n"_s, u"2025123"_s), std::nullopt, u"2025123"_s},
        {cell(u"n"_s, std::nullopt), table, QString()},
    };
    // The stored value, or "-" when there is none, labels each failing case.
    for (const Case &c : cases)
        EXPECT_EQ(PixorooCellTexts(c.table).text(c.cell), c.expected)
            << c.cell.value.value_or(u"-"_s).toStdString();
}

TEST_F(WorkbookReading, ZeroWidthNoBreakSpacesAreDroppedFromHeadingsAndValues)
{
    // U+FEFF, the zero-width no-break space, is dropped from headings and from values alike.
    const QString mark(QChar(0xFEFF));
    WorksheetSpec sheet{u"Results"_s, {}};
    QList<WorkbookCellSpec> headings;
    const QStringList names = pixorooRequiredHeadings();
    for (qsizetype index = 0; index < names.size(); ++index) {
        // Columns A, B, C and so on, one per required heading; the nine headings fit within A to
        // I.
        const QString column(QChar(char16_t(u'A' + index)));
        // Heading 1 (SalonName) has the mark in its middle, and every other heading starts with
        // it. Shared and inline strings alternate, so both kinds are cleaned.
        headings.append({column, index == 1 ? u"Salon"_s + mark + u"Name"_s : mark + names[index],
                         index % 2 ? Kind::sharedString : Kind::inlineString});
    }
    sheet.rows.append({1, headings});
    // The marks sit at the start, in the middle and at the end of values. Column C has no cell,
    // and the row is still kept.
    sheet.rows.append({2,
                       {{u"A"_s, mark + u"2025/1"_s, Kind::sharedString},
                        {u"B"_s, u"Bristol"_s + mark + u" International"_s, Kind::inlineString},
                        {u"D"_s, u"Da"_s + mark + u"wn"_s + mark, Kind::sharedString}}});
    const auto reading = read({sheet});
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->rows.size(), 1);
    EXPECT_EQ(reading->rows[0].value(PixorooHeading::patronage), u"2025/1"_s);
    EXPECT_EQ(reading->rows[0].value(PixorooHeading::salonName), u"Bristol International"_s);
    EXPECT_EQ(reading->rows[0].value(PixorooHeading::imageName), u"Dawn"_s);
}

TEST_F(WorkbookReading, FailuresNameTheirCause)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        std::optional<FIAPPixorooImportError> expected;
    };
    // The heading names in lower case; the test expects them not to match.
    WorksheetSpec lowerCase{u"Sheet1"_s, {PixorooWorkbookGenerator::textRow(1, {u"patronage"_s, u"salonname"_s,
                                                                                u"sectionname"_s, u"imagename"_s,
                                                                                u"accepted"_s, u"award"_s,
                                                                                u"accscore"_s, u"score"_s,
                                                                                u"distinction"_s})}};
    ZipError zipError;
    // A valid ZIP holding no workbook part is reported as missing headings, not as an unreadable
    // workbook.
    const QByteArray noWorkbook =
        *ZipArchive::createArchiveData({{u"docProps/app.xml"_s, QByteArrayLiteral("<Properties/>")}}, &zipError);
    const QList<Case> cases = {
        {"a renamed text file", QByteArrayLiteral("Patronage,SalonName\n2025/1,Alpine\n"),
         FIAPPixorooImportError::unreadableWorkbook},
        {"headings in lower case", PixorooWorkbookGenerator::package({lowerCase}),
         FIAPPixorooImportError::pixorooHeadingsNotFound},
        {"a package without a workbook part", noWorkbook, FIAPPixorooImportError::pixorooHeadingsNotFound},
    };
    for (const Case &c : cases) {
        FIAPPixorooWorkbookReadFailure failure;
        // The read returns nothing, and importError names the cause for each case.
        EXPECT_FALSE(FIAPPixorooImport::readWorkbook(writeWorkbook(c.bytes), &failure)) << c.what;
        EXPECT_EQ(failure.importError, c.expected) << c.what;
    }

    // A package refused by a bound, or whose relationships cannot be read, says why.
    const QString tooLarge = writeWorkbook({}, u"large.xlsx"_s);
    ASSERT_TRUE(QFile::resize(tooLarge, ZipArchive::maximumArchiveSize + 1));
    const struct {
        const char *what;
        QString path;
        QString description;
    } refusals[] = {
        {"a file larger than the ZIP layer reads", tooLarge,
         u"Velorine could not open \u201Clarge.xlsx\u201D: the file is larger than 256 MiB."_s},
        {"an archive of more entries than the ZIP layer reads",
         writeWorkbook(ZipTestSupport::emptyEntriesArchive(ZipArchive::maximumEntryCount + 1), u"many.xlsx"_s),
         u"Velorine could not open \u201Cmany.xlsx\u201D: it holds more than 65,535 entries, the most Velorine "
         "reads from one archive."_s},
        {"package relationships that are no XML",
         writeWorkbook(PixorooWorkbookGenerator::package({lowerCase}, {{u"_rels/.rels"_s, "<Relationships>"}}),
                       u"rels.xlsx"_s),
         u"Velorine could not read \u201C_rels/.rels\u201D in \u201Crels.xlsx\u201D: Start-end tags mismatch near "
         "\u201Cnships>\u201D."_s},
    };
    // These failures come from the ZIP or XML layer: importError stays empty, and the description
    // carries the lower layer's message with the file or part name.
    for (const auto &r : refusals) {
        FIAPPixorooWorkbookReadFailure failure;
        EXPECT_FALSE(FIAPPixorooImport::readWorkbook(r.path, &failure)) << r.what;
        EXPECT_FALSE(failure.importError) << r.what;
        EXPECT_EQ(failure.description(), r.description) << r.what;
    }
    // With no lower-layer message, the description is built from importError alone and lists the
    // nine headings in the order they are required.
    FIAPPixorooWorkbookReadFailure failure{FIAPPixorooImportError::pixorooHeadingsNotFound, {}};
    EXPECT_EQ(failure.description(),
              u"This workbook does not contain the required Pixoroo/FIAP headings:\nPatronage, SalonName, SectionName, "
              "ImageName, Accepted, Award, AccScore, Score, Distinction."_s);
    failure.importError = FIAPPixorooImportError::unreadableWorkbook;
    EXPECT_EQ(failure.description(), u"Velorine could not read this workbook as an .xlsx file."_s);
}

TEST_F(WorkbookReading, AWorksheetThatCannotBeParsedStopsTheReadWithTheReadersError)
{
    // sheet1.xml is replaced by XML that never closes its elements, so parsing that worksheet
    // fails.
    const QByteArray package = PixorooWorkbookGenerator::package(
        {PixorooWorkbookGenerator::pixorooSheet(u"A"_s, {})},
        {{u"xl/worksheets/sheet1.xml"_s, QByteArrayLiteral("<worksheet><sheetData>")}});
    FIAPPixorooWorkbookReadFailure failure;
    EXPECT_FALSE(FIAPPixorooImport::readWorkbook(writeWorkbook(package), &failure));
    // A parse error is not an import error; the description comes from the reader and names the
    // part.
    EXPECT_FALSE(failure.importError);
    EXPECT_TRUE(failure.description().contains(u"sheet1.xml"_s)) << failure.description().toStdString();
}

TEST_F(WorkbookReading, AnImportTakesAtMostTheRowLimitOfRowsRead)
{
    // Rows that are not read (blank and totals rows) do not count towards the limit.
    QList<QStringList> rows(100000, {u"2025/1"_s, u"Alpine"_s, u"Nature"_s, u"Dawn"_s, u"YES"_s});
    // The totals row and the all-blank row that follow are ignored without being read, which gives
    // rowsIgnored 2 below.
    rows.append({QString(), u"TOTALS"_s});
    rows.append(QStringList(9, u"  "_s));
    const WorksheetSpec results = PixorooWorkbookGenerator::pixorooSheet(u"FIAP Results"_s, {});
    FIAPPixorooWorkbookReadFailure failure;
    // The override replaces the generated worksheet with one built from these rows by
    // inlineStringSheet.
    const auto atLimit = FIAPPixorooImport::readWorkbook(
        writeWorkbook(PixorooWorkbookGenerator::package(
            {results}, {{u"xl/worksheets/sheet1.xml"_s, PixorooWorkbookGenerator::inlineStringSheet(rows)}})),
        &failure);
    ASSERT_TRUE(atLimit) << failure.description().toStdString();
    EXPECT_EQ(atLimit->rowsRead, 100000);
    EXPECT_EQ(atLimit->rowsIgnored, 2);
    EXPECT_EQ(atLimit->rows.size(), 100000);

    // One row more is refused whole, with the limit in the message.
    rows.append({u"2025/1"_s, u"Alpine"_s, u"Nature"_s, u"Dusk"_s, u"NO"_s});
    EXPECT_FALSE(FIAPPixorooImport::readWorkbook(
        writeWorkbook(PixorooWorkbookGenerator::package(
            {results}, {{u"xl/worksheets/sheet1.xml"_s, PixorooWorkbookGenerator::inlineStringSheet(rows)}})),
        &failure));
    EXPECT_EQ(failure.importError, FIAPPixorooImportError::tooManyRows);
    EXPECT_EQ(failure.description(),
              u"This workbook has more rows than Velorine can import at once (the limit is 100,000)."_s);
}

TEST_F(WorkbookReading, SheetsWithoutHeadingsArePassedOverWithinTheBoundOnUnpackedBytes)
{
    // Forty sheets of about 40 KiB each without the headings, then the sheet with them.
    QList<WorksheetSpec> sheets;
    QHash<QString, QByteArray> parts;
    // Each of the 600 rows is about 60 bytes, so one filler sheet is near 40 KiB and the forty
    // together come to about 1.6 MiB of unpacked XML.
    QByteArray filler = "<worksheet><sheetData>";
    for (int row = 1; row <= 600; ++row)
        filler +=
            "<row r=\"" + QByteArray::number(row) + "\"><c t=\"inlineStr\"><is><t>filler</t></is></c></row>";
    filler += "</sheetData></worksheet>";
    for (int sheet = 1; sheet <= 40; ++sheet) {
        sheets.append({u"Filler %1"_s.arg(sheet), {}});
        parts.insert(u"xl/worksheets/sheet%1.xml"_s.arg(sheet), filler);
    }
    sheets.append(PixorooWorkbookGenerator::pixorooSheet(
        u"FIAP Results"_s, {{u"2025/1"_s, u"Alpine"_s, u"Nature"_s, u"Dawn"_s, u"YES"_s}}));
    const QByteArray package = PixorooWorkbookGenerator::package(sheets, parts);
    XLSXReaderError error;
    FIAPPixorooWorkbookReadFailure failure;
    {
        // With the reader's default bound, all forty filler sheets are unpacked and passed over
        // before the results sheet is found.
        const auto reader = XLSXWorkbookReader::open(package, u"results.xlsx"_s, &error);
        ASSERT_TRUE(reader);
        const auto reading = FIAPPixorooImport::readWorkbook(*reader, &failure);
        ASSERT_TRUE(reading) << failure.description().toStdString();
        EXPECT_EQ(reading->worksheetName, u"FIAP Results"_s);
        EXPECT_EQ(reading->rows.size(), 1);
    }
    // With a bound of 1 MiB the same workbook is refused part-way, saying why.
    const QString refusal =
        u"Velorine could not read \u201Cresults.xlsx\u201D: its parts unpack to more than 1 MiB, the "
        "most Velorine reads from one workbook."_s;
    {
        const auto reader = XLSXWorkbookReader::open(package, u"results.xlsx"_s, &error);
        ASSERT_TRUE(reader);
        // With 1 MiB, the filler sheets alone pass the bound before the results sheet is reached.
        reader->setInflatedByteLimit(1024 * 1024);
        EXPECT_FALSE(FIAPPixorooImport::readWorkbook(*reader, &failure));
        // As with the other reader bounds, the refusal has no importError, only the reader's
        // description.
        EXPECT_FALSE(failure.importError);
        EXPECT_EQ(failure.description(), refusal);
    }
    // A sheet whose recorded size alone passes the bound is refused before it is parsed: its
    // malformed XML is never reached.
    QByteArray garbage = "<worksheet><sheetData><row>";
    // More than 2 MiB of '<', so the part's recorded size alone is over the 1 MiB bound.
    garbage.append(QByteArray(2 * 1024 * 1024, '<'));
    // The sheet from sheets.first() is an empty filler sheet, and the garbage replaces the second
    // worksheet, which is the results sheet.
    const QByteArray withLargeSheet = PixorooWorkbookGenerator::package(
        {sheets.first(), PixorooWorkbookGenerator::pixorooSheet(u"FIAP Results"_s, {})},
        {{u"xl/worksheets/sheet2.xml"_s, garbage}});
    const auto reader = XLSXWorkbookReader::open(withLargeSheet, u"results.xlsx"_s, &error);
    ASSERT_TRUE(reader);
    reader->setInflatedByteLimit(1024 * 1024);
    EXPECT_FALSE(FIAPPixorooImport::readWorkbook(*reader, &failure));
    EXPECT_EQ(failure.description(), refusal);
}

TEST_F(WorkbookReading, CellsNamingOneSharedStringHoldItsTextNotACopy)
{
    // With or without an invisible character to drop, every row holds the table's one text.
    const QString mark(QChar(0xFEFF));
    // The second salon text ends in U+FEFF, which is dropped. The rows must still share one string
    // even after that cleanup.
    for (const QString &salon : {u"Northern Lights Salon"_s, u"Northern Lights Salon"_s + mark}) {
        WorksheetSpec sheet = PixorooWorkbookGenerator::pixorooSheet(u"Results"_s, {});
        for (int row = 2; row <= 4; ++row) {
            sheet.rows.append({row,
                               {{u"A"_s, u"2025/1"_s, Kind::inlineString},
                                {u"B"_s, salon, Kind::sharedString},
                                {u"D"_s, u"Dawn %1"_s.arg(row), Kind::inlineString}}});
        }
        const auto reading = read({sheet});
        ASSERT_TRUE(reading);
        ASSERT_EQ(reading->rows.size(), 3);
        const QString &first = reading->rows[0].value(PixorooHeading::salonName);
        EXPECT_EQ(first, u"Northern Lights Salon"_s);
        for (const ImportSourceRow &row : reading->rows)
            EXPECT_EQ(row.value(PixorooHeading::salonName).constData(), first.constData());
    }
}

TEST_F(WorkbookReading, SharedStringsAreJudgedAsHeadingsBlanksAndTotalsAsTheirTextsAre)
{
    // The same texts as shared strings and inline: the reading must not tell them apart.
    for (const Kind kind : {Kind::sharedString, Kind::inlineString}) {
        WorksheetSpec sheet{u"Results"_s, {}};
        QList<WorkbookCellSpec> headings;
        const QStringList names = pixorooRequiredHeadings();
        for (qsizetype index = 0; index < names.size(); ++index)
            headings.append({QString(QChar(char16_t(u'A' + index))), u"  "_s + names[index] + u"\n"_s, kind});
        sheet.rows.append({1, headings});
        sheet.rows.append(
            {2, {{u"A"_s, u"2025/1"_s, kind}, {u"B"_s, u" totals "_s, kind}, {u"D"_s, u"Dawn"_s, kind}}});
        // Whitespace and a newline only: a blank row.
        sheet.rows.append({3, {{u"A"_s, u" \t "_s, kind}, {u"B"_s, u"\n"_s, kind}}});
        sheet.rows.append(
            {4, {{u"A"_s, u"2025/1"_s, kind}, {u"B"_s, u"Alpine"_s, kind}, {u"D"_s, u"Dawn"_s, kind}}});
        sheet.rows.append(
            {5, {{u"A"_s, u"2025/1"_s, kind}, {u"B"_s, u"Alpine"_s, kind}, {u"D"_s, u" "_s, kind}}});
        const auto reading = read({sheet});
        ASSERT_TRUE(reading) << int(kind);
        // Read rows are 4 and 5. Ignored rows are 2, 3 and 5. Only row 4 is kept.
        EXPECT_EQ(reading->rowsRead, 2) << int(kind);
        EXPECT_EQ(reading->rowsIgnored, 3) << int(kind);
        ASSERT_EQ(reading->rows.size(), 1) << int(kind);
        EXPECT_EQ(reading->rows[0].rowNumber, 4u) << int(kind);
    }
}
