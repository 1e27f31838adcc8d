/*
 * Tests XLSXWorkbookReader against workbooks built in memory: XML part templates are rewritten for
 * a transitional or a strict, prefixed dialect, zipped into a package, and opened from bytes or
 * from a file. The tests check how worksheets are listed and resolved through relationships, and
 * how shared strings and cells are read as stored. They also cover the refusal messages for broken
 * files and malformed parts, and the text, count, depth, size and encoding bounds. Helpers reach
 * into the package by entry index to swap single parts. Each reader is opened first; limits are
 * set on it before any part is read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <variant>

#include "formats/XLSXWorkbookReader.h"
#include "formats/ZipArchive.h"
#include "support/RecordingBusyIndicator.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// How a workbook spells its XML: the namespaces of the transitional or the strict variant, and
// the prefix of the spreadsheet elements ("" for none).
struct Dialect {
    // Includes its trailing colon ("x:"), because part() appends it straight after "<" and drops
    // its last character when writing the namespace declaration.
    QString prefix;
    // Substituted for the MAIN token in the templates.
    QString mainNamespace;
    // Substituted for the RELS token, which also begins every relationship Type, so a strict
    // package's relationship types use the strict namespace as well.
    QString relationshipsNamespace;
};

// Found by argument-dependent lookup in this anonymous namespace; gtest prints the parameter this
// way in failure messages instead of dumping its bytes.
void PrintTo(const Dialect &dialect, std::ostream *os)
{
    *os << (dialect.prefix.isEmpty() ? "transitional" : "strict, prefixed");
}

// An empty prefix leaves the spreadsheet elements unprefixed, in a default namespace.
const Dialect transitional{QString(), u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s,
                           u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s};
// Elements come out as "x:workbook", "x:sheet" and so on, bound by "xmlns:x=".
const Dialect strictPrefixed{u"x:"_s, u"http://purl.oclc.org/ooxml/spreadsheetml/main"_s,
                             u"http://purl.oclc.org/ooxml/officeDocument/relationships"_s};

// Turns a template into a part's bytes: the template writes spreadsheet elements as "P:name",
// declares them with xmlns:P and names the namespaces MAIN and RELS; each is rewritten for the
// dialect and a UTF-8 XML declaration is put in front.
QByteArray part(const Dialect &d, QString text)
{
    // Opening and closing tags are rewritten separately; "<P:" cannot match inside "</P:" because
    // a slash follows the angle bracket there, so "</P:sheets>" becomes "</sheets>" or
    // "</x:sheets>".
    text.replace(u"<P:"_s, u"<"_s + d.prefix).replace(u"</P:"_s, u"</"_s + d.prefix);
    // For the strict dialect chopped(1) removes the colon, so "xmlns:P=" becomes "xmlns:x="; for
    // the transitional one it becomes the default-namespace declaration "xmlns=".
    text.replace(u"xmlns:P="_s, d.prefix.isEmpty() ? u"xmlns="_s : u"xmlns:"_s + d.prefix.chopped(1) + u"="_s);
    // Replacing RELS also turns Type="RELS/worksheet" into the dialect's relationships namespace
    // followed by "/worksheet".
    text.replace(u"MAIN"_s, d.mainNamespace).replace(u"RELS"_s, d.relationshipsNamespace);
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"_s.toUtf8() + text.toUtf8();
}

// The tests address these entries by index, so their order is fixed: 0 content types, 1 package
// relationships, 2 workbook, 3 workbook relationships, 4 shared strings, 5 cover sheet, 6 data
// sheet, 7 third sheet. Reordering them breaks every entries[n] below.
QList<ZipEntryData> workbookEntries(const Dialect &d)
{
    // The package's single relationship leads to xl/workbook.xml; the count-limit test counts it
    // as the reader opens.
    const QString packageRels = u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                u"<Relationship Id=\"rId1\" Type=\"RELS/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                u"</Relationships>"_s;
    // Sheets are listed in an order unlike their relationship ids (rId3, rId2, rId1, rId5), so the
    // listing must follow this element order; Chart1 is a chartsheet, the third name holds an
    // entity, and the fourth sheet has no name attribute.
    const QString workbook = u"<P:workbook xmlns:P=\"MAIN\" xmlns:r=\"RELS\"><P:sheets>"
                             u"<P:sheet name=\"Cover\" sheetId=\"1\" r:id=\"rId3\"/>"
                             u"<P:sheet name=\"Chart1\" sheetId=\"2\" r:id=\"rId2\"/>"
                             u"<P:sheet name=\"R\u00E9sultats &amp; more\" sheetId=\"3\" r:id=\"rId1\"/>"
                             u"<P:sheet sheetId=\"4\" r:id=\"rId5\"/>"
                             u"</P:sheets></P:workbook>"_s;
    // Targets take three forms: relative to xl/ (sheet2), absolute from the package root
    // (/xl/…/sheet1), and with "." and ".." segments and a capital S, resolving to
    // xl/worksheets/Sheet3.xml while the stored entry is sheet3.xml.
    const QString workbookRels =
        u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        u"<Relationship Id=\"rId1\" Type=\"RELS/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        u"<Relationship Id=\"rId2\" Type=\"RELS/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
        u"<Relationship Id=\"rId3\" Type=\"RELS/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
        u"<Relationship Id=\"rId4\" Type=\"RELS/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        u"<Relationship Id=\"rId5\" Type=\"RELS/worksheet\" Target=\"./worksheets/../worksheets/Sheet3.xml\"/>"
        u"</Relationships>"_s;
    // Items 0 to 3: plain text; two runs, "Salon " and "Name", followed by a phonetic run and its
    // properties, which are no part of the text; three preserved spaces; entities and a non-ASCII
    // letter.
    const QString sharedStrings =
        u"<P:sst xmlns:P=\"MAIN\" count=\"4\" uniqueCount=\"4\">"
        u"<P:si><P:t>Patronage</P:t></P:si>"
        u"<P:si><P:r><P:rPr><P:b/></P:rPr><P:t xml:space=\"preserve\">Salon </P:t></P:r><P:r><P:t>Name</P:t></P:r>"
        u"<P:rPh sb=\"0\" eb=\"1\"><P:t>SARON</P:t></P:rPh><P:phoneticPr fontId=\"1\"/></P:si>"
        u"<P:si><P:t xml:space=\"preserve\">   </P:t></P:si>"
        u"<P:si><P:t>A &amp; B &lt; C Z\u00FCrich</P:t></P:si>"
        u"</P:sst>"_s;
    // Has a dimension but no sheetData, so it parses to no rows at all.
    const QString cover = u"<P:worksheet xmlns:P=\"MAIN\"><P:dimension ref=\"A1\"/></P:worksheet>"_s;
    // Rows 1, 2, 5 and 9 are numbered; the last row has no r, so it follows row 9 as row 10. There
    // the unreferenced first cell takes column A, AA10 is explicit, and the next unreferenced cell
    // follows it as AB10. Shared-string indexes used: 0 at A1, 2 at A9, 3 at AA10, 1 at AB10.
    const QString data =
        u"<P:worksheet xmlns:P=\"MAIN\" xmlns:r=\"RELS\"><P:sheetData>"
        u"<P:row r=\"1\"><P:c r=\"A1\" t=\"s\"><P:v>0</P:v></P:c>"
        u"<P:c r=\"B1\" t=\"inlineStr\"><P:is><P:r><P:t xml:space=\"preserve\">Rich </P:t></P:r><P:r><P:t>inline</P:t></P:r></P:is></P:c>"
        u"<P:c r=\"AB1\" s=\"3\"><P:v>42.5</P:v></P:c></P:row>"
        u"<P:row r=\"2\"><P:c r=\"A2\" t=\"b\"><P:v>1</P:v></P:c>"
        u"<P:c r=\"B2\" t=\"str\"><P:f>A1&amp;\"x\"</P:f><P:v>Patronagex</P:v></P:c>"
        u"<P:c r=\"C2\" t=\"e\"><P:f>1/0</P:f><P:v>#DIV/0!</P:v></P:c></P:row>"
        u"<P:row r=\"5\"><P:c r=\"A5\" t=\"inlineStr\"><P:is><P:t>Five</P:t></P:is></P:c></P:row>"
        u"<P:row r=\"9\" spans=\"1:1\"><P:c r=\"A9\" t=\"s\"><P:v>2</P:v></P:c></P:row>"
        u"<P:row><P:c><P:v>7</P:v></P:c><P:c r=\"AA10\" t=\"s\"><P:v>3</P:v></P:c><P:c t=\"s\"><P:v>1</P:v></P:c></P:row>"
        u"</P:sheetData></P:worksheet>"_s;
    // Its content matters little; it gives the name-less sheet a part to resolve to.
    const QString third = u"<P:worksheet xmlns:P=\"MAIN\"><P:sheetData><P:row r=\"3\"><P:c r=\"C3\"><P:v>1</P:v></P:c>"
                          u"</P:row></P:sheetData></P:worksheet>"_s;
    // The content-types entry is written raw, without part(), so it carries no declaration and no
    // dialect.
    return {{u"[Content_Types].xml"_s, "<Types/>"},
            {u"_rels/.rels"_s, part(d, packageRels)},
            {u"xl/workbook.xml"_s, part(d, workbook)},
            {u"xl/_rels/workbook.xml.rels"_s, part(d, workbookRels)},
            {u"xl/sharedStrings.xml"_s, part(d, sharedStrings)},
            {u"xl/worksheets/sheet1.xml"_s, part(d, cover)},
            {u"xl/worksheets/sheet2.xml"_s, part(d, data)},
            {u"xl/worksheets/sheet3.xml"_s, part(d, third)}};
}

// On a ZIP failure this yields an empty byte array, which open then refuses, so a failed archive
// shows up as a failed open.
QByteArray archiveOf(const QList<ZipEntryData> &entries)
{
    ZipError error;
    return ZipArchive::createArchiveData(entries, &error).value_or(QByteArray());
}

// Opens from bytes under the display name results.xlsx, which every part refusal below quotes.
// EXPECT_TRUE records a failure but the null reader is still returned, so each caller asserts on
// it itself.
std::unique_ptr<XLSXWorkbookReader> openedWorkbook(const QByteArray &data)
{
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(data, u"results.xlsx"_s, &error);
    EXPECT_TRUE(reader) << error.description().toStdString();
    return reader;
}

// Each TEST_P below runs once per dialect given at INSTANTIATE_TEST_SUITE_P.
class XLSXWorkbookReaderDialectTest : public ::testing::TestWithParam<Dialect>
{
};

TEST_P(XLSXWorkbookReaderDialectTest, ListsWorksheetsInWorkbookOrderWithoutChartSheets)
{
    // Built fresh per test, so no reader state carries between tests.
    auto reader = openedWorkbook(archiveOf(workbookEntries(GetParam())));
    ASSERT_TRUE(reader);
    // The workbook is located through the package relationships; the test without them shows it is
    // found anyway.
    EXPECT_EQ(reader->workbookPaths(), QStringList{u"xl/workbook.xml"_s});
    XLSXReaderError error;
    // Four sheets are listed, but the chartsheet is left out, leaving three in workbook order:
    // Cover first although its id is rId3.
    const auto sheets = reader->worksheets(u"xl/workbook.xml"_s, &error);
    ASSERT_TRUE(sheets.has_value()) << error.description().toStdString();
    ASSERT_EQ(sheets->size(), 3);
    EXPECT_EQ(sheets->at(0).name, u"Cover"_s);
    EXPECT_EQ(sheets->at(0).partPath, u"xl/worksheets/sheet1.xml"_s);
    // The stored "&amp;" comes back as a plain ampersand.
    EXPECT_EQ(sheets->at(1).name, u"R\u00E9sultats & more"_s);
    EXPECT_EQ(sheets->at(1).partPath, u"xl/worksheets/sheet2.xml"_s);
    // A target differing in letter case and with dot segments still finds its part.
    EXPECT_EQ(sheets->at(2).name, std::nullopt);
    EXPECT_EQ(sheets->at(2).partPath, u"xl/worksheets/sheet3.xml"_s);
}

TEST_P(XLSXWorkbookReaderDialectTest, SharedStringsJoinRunsSkipPhoneticTextAndKeepWhiteSpace)
{
    auto reader = openedWorkbook(archiveOf(workbookEntries(GetParam())));
    ASSERT_TRUE(reader);
    std::optional<QStringList> table;
    XLSXReaderError error;
    // readSharedStrings finds the table through the workbook's relationships (rId4) and fills the
    // optional.
    ASSERT_TRUE(reader->readSharedStrings(&table, &error)) << error.description().toStdString();
    ASSERT_TRUE(table.has_value());
    // The second item joins its runs and drops the phonetic "SARON"; the third keeps its three
    // spaces.
    EXPECT_EQ(*table, (QStringList{u"Patronage"_s, u"Salon Name"_s, u"   "_s, u"A & B < C Z\u00FCrich"_s}));
}

TEST_P(XLSXWorkbookReaderDialectTest, ParsesRowsAndCellsAsStored)
{
    auto reader = openedWorkbook(archiveOf(workbookEntries(GetParam())));
    ASSERT_TRUE(reader);
    XLSXReaderError error;
    // Cells keep their raw attribute and element texts; resolving shared strings is a separate
    // step, done below.
    const auto sheet = reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error);
    ASSERT_TRUE(sheet.has_value()) << error.description().toStdString();

    QList<qint64> rowNumbers;
    QStringList references;
    for (const auto &row : sheet->rows) {
        rowNumbers.append(row.number);
        for (const auto &cell : row.cells)
            references.append(cell.reference());
    }
    // The 10 is derived, not stored: the row without r follows row 9.
    EXPECT_EQ(rowNumbers, (QList<qint64>{1, 2, 5, 9, 10}));
    // A10, AA10 and AB10 come from the last row: the first unreferenced cell starts at A, the last
    // follows AA10.
    EXPECT_EQ(references, (QStringList{u"A1"_s, u"B1"_s, u"AB1"_s, u"A2"_s, u"B2"_s, u"C2"_s, u"A5"_s, u"A9"_s,
                                       u"A10"_s, u"AA10"_s, u"AB10"_s}));

    const auto &first = sheet->rows[0].cells;
    EXPECT_EQ(first[0].type, u"s"_s);
    EXPECT_EQ(first[0].value, u"0"_s);
    EXPECT_EQ(first[1].type, u"inlineStr"_s);
    EXPECT_EQ(first[1].inlineString, u"Rich inline"_s);
    // An inline string lives in inlineString only, so value stays empty.
    EXPECT_EQ(first[1].value, std::nullopt);
    // AB1 has no t attribute, and its type reads as "n"; the style is the raw text of s.
    EXPECT_EQ(first[2].type, u"n"_s);
    EXPECT_EQ(first[2].style, u"3"_s);
    EXPECT_EQ(first[2].value, u"42.5"_s);
    const auto &second = sheet->rows[1].cells;
    EXPECT_EQ(second[0].type, u"b"_s);
    EXPECT_EQ(second[0].value, u"1"_s);
    // No s attribute gives no style at all, not an empty one.
    EXPECT_EQ(second[0].style, std::nullopt);
    EXPECT_EQ(second[1].type, u"str"_s);
    // The formula's "&amp;" is unescaped like any text.
    EXPECT_EQ(second[1].formula, u"A1&\"x\""_s);
    EXPECT_EQ(second[1].value, u"Patronagex"_s);
    EXPECT_EQ(second[2].type, u"e"_s);
    EXPECT_EQ(second[2].formula, u"1/0"_s);
    EXPECT_EQ(second[2].value, u"#DIV/0!"_s);
    EXPECT_EQ(sheet->rows[2].cells[0].inlineString, u"Five"_s);

    std::optional<QStringList> table;
    ASSERT_TRUE(reader->readSharedStrings(&table, &error));
    // Traced: A1 holds "0", entry 0 is "Patronage"; A9 holds "2", the three spaces; AB10 holds
    // "1", the joined "Salon Name".
    EXPECT_EQ(XLSXWorkbookReader::sharedStringText(first[0], *table), u"Patronage"_s);
    EXPECT_EQ(XLSXWorkbookReader::sharedStringText(sheet->rows[3].cells[0], *table), u"   "_s);
    EXPECT_EQ(XLSXWorkbookReader::sharedStringText(sheet->rows[4].cells[2], *table), u"Salon Name"_s);

    // A sheet without sheetData parses successfully to an empty row list.
    const auto cover = reader->parseWorksheet(u"xl/worksheets/sheet1.xml"_s, &error);
    ASSERT_TRUE(cover.has_value());
    EXPECT_TRUE(cover->rows.isEmpty());
}

// Names the runs Transitional and StrictPrefixed, so a test reads as
// Dialects/XLSXWorkbookReaderDialectTest.ParsesRowsAndCellsAsStored/StrictPrefixed.
INSTANTIATE_TEST_SUITE_P(Dialects, XLSXWorkbookReaderDialectTest, ::testing::Values(transitional, strictPrefixed),
                         [](const auto &info) { return info.param.prefix.isEmpty() ? "Transitional" : "StrictPrefixed"; });

// Only type "s" is looked up. The index may carry a sign, and "-0" is 0; "-1" and "2" (past the
// two entries) give no text. Values that are no plain integer (a decimal, a leading space, a bare
// sign, or digits beyond the integer range) come back as stored. A missing value gives none, and
// other types return their value unchanged.
TEST(XLSXWorkbookReaderTest, SharedStringResolutionFollowsTheStoredIndex)
{
    const QStringList table{u"zero"_s, u"one"_s};
    const struct {
        const char *type;
        std::optional<QString> value;
        std::optional<QString> expected;
    } cases[] = {
        {"s", u"0"_s, u"zero"_s},
        {"s", u"+1"_s, u"one"_s},
        {"s", u"-0"_s, u"zero"_s},
        {"s", u"-1"_s, std::nullopt},
        {"s", u"2"_s, std::nullopt},
        {"s", u"1.0"_s, u"1.0"_s},
        {"s", u" 1"_s, u" 1"_s},
        {"s", u"+"_s, u"+"_s},
        {"s", u"99999999999999999999"_s, u"99999999999999999999"_s},
        {"s", std::nullopt, std::nullopt},
        {"n", u"1"_s, u"1"_s},
        {"str", u"text"_s, u"text"_s},
    };
    for (const auto &c : cases) {
        XLSXWorksheetCell cell;
        // The cell is built by hand; sharedStringText looks only at its type and value.
        cell.type = QString::fromLatin1(c.type);
        cell.value = c.value;
        EXPECT_EQ(XLSXWorkbookReader::sharedStringText(cell, table), c.expected)
            << c.type << " " << c.value.value_or(u"(none)"_s).toStdString();
    }
}

// Both the package relationships and the shared-string part are dropped from the package.
TEST(XLSXWorkbookReaderTest, APackageWithoutRelationshipsOrSharedStringsStillReads)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
    entries.removeIf([](const ZipEntryData &e) { return e.path == u"_rels/.rels" || e.path == u"xl/sharedStrings.xml"; });
    auto reader = openedWorkbook(archiveOf(entries));
    ASSERT_TRUE(reader);
    // The workbook is found at its usual path even without _rels/.rels.
    EXPECT_EQ(reader->workbookPaths(), QStringList{u"xl/workbook.xml"_s});
    // Filled beforehand so the result shows the call resets it to nullopt instead of leaving the
    // old table.
    std::optional<QStringList> table = QStringList{u"stale"_s};
    XLSXReaderError error;
    ASSERT_TRUE(reader->readSharedStrings(&table, &error));
    EXPECT_FALSE(table.has_value());
}

// These cases go through the path overload of open, so each file is written to a temporary folder
// first; the messages quote only the file name, not the folder.
TEST(XLSXWorkbookReaderTest, FilesThatAreNoWorkbookFailWithClearMessages)
{
    QTemporaryDir folder;
    const QByteArray workbook = archiveOf(workbookEntries(transitional));
    const struct {
        const char *name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"renamed.xlsx", "Patronage,SalonName\nA,B\n",
         u"Velorine could not open \u201Crenamed.xlsx\u201D as a ZIP archive: Not a zip archive."_s},
        {"truncated.xlsx", workbook.left(workbook.size() - 30),
         u"Velorine could not open \u201Ctruncated.xlsx\u201D as a ZIP archive: Not a zip archive."_s},
        {"photos.xlsx", archiveOf({{u"photo.jpg"_s, "JFIF"}}),
         u"Velorine could not read \u201Cphotos.xlsx\u201D as an .xlsx workbook: it has no workbook part."_s},
    };
    // The same name is never written twice, so each file holds exactly its case's bytes.
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        XLSXReaderError error;
        // The error is overwritten by each failed open, so each description belongs to its own
        // case.
        EXPECT_FALSE(XLSXWorkbookReader::open(path, &error)) << c.name;
        EXPECT_EQ(error.description(), c.expected);
    }
}

TEST(XLSXWorkbookReaderTest, AMalformedPartIsAnErrorQuotingTheXMLAroundTheFault)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
    // Entry 6 is the data sheet; its <c> is still open when </row> arrives.
    entries[6].data = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"></row></sheetData></worksheet>";
    entries[7].data = "<worksheet><sheetData/></worksheet>";
    // Moving entry 7 to a .bin path leaves rId5's target with no part.
    entries[7].path = u"xl/worksheets/sheet3.bin"_s;
    auto reader = openedWorkbook(archiveOf(entries));
    ASSERT_TRUE(reader);
    XLSXReaderError error;
    EXPECT_FALSE(reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error).has_value());
    EXPECT_EQ(error.description(),
              u"Velorine could not read \u201Cxl/worksheets/sheet2.xml\u201D in \u201Cresults.xlsx\u201D: "
              u"Opening and ending tag mismatch near \u201C</row></shee\u201D."_s);
    // workbook.xml is well-formed, but its root is not a worksheet, which is its own refusal.
    EXPECT_FALSE(reader->parseWorksheet(u"xl/workbook.xml"_s, &error).has_value());
    EXPECT_EQ(error.description(), u"Velorine could not read \u201Cxl/workbook.xml\u201D in \u201Cresults.xlsx\u201D: "
                                   u"its root element is not \u201Cworksheet\u201D."_s);
    // A sheet whose part is missing from the package is left out of the list.
    const auto sheets = reader->worksheets(u"xl/workbook.xml"_s, &error);
    ASSERT_TRUE(sheets.has_value());
    // Two remain: Cover and the sheet on sheet2.xml. The malformed data sheet is not parsed while
    // listing, and the name-less sheet drops out without an error.
    EXPECT_EQ(sheets->size(), 2);
}

} // namespace

namespace {

// A workbook whose only worksheet part is `sheet`, as given.
std::unique_ptr<XLSXWorkbookReader> workbookWithSheet(const QByteArray &sheet)
{
    // Entry 6 is xl/worksheets/sheet2.xml, the part every caller parses.
    QList<ZipEntryData> entries = workbookEntries(transitional);
    // Stored as given: no XML declaration, no dialect rewriting, no namespace, so these sheets
    // also show that unnamespaced markup is read.
    entries[6].data = sheet;
    return openedWorkbook(archiveOf(entries));
}

} // namespace

TEST(XLSXWorkbookReaderTest, CellTextsAreTakenAsTheElementTreeHoldsThem)
{
    // White space alone is kept only as an element's whole content; CDATA always is; text in
    // elements the cell does not define is left out; entities are resolved.
    const struct {
        const char *cell;
        std::optional<QString> value;
        std::optional<QString> inlineString;
    } cases[] = {
        {"<c><v> 12 </v></c>", u" 12 "_s, std::nullopt},
        {"<c><v>   </v></c>", u"   "_s, std::nullopt},
        {"<c><v></v></c>", u""_s, std::nullopt},
        {"<c><v>A &amp; B &#x263A;</v></c>", u"A & B \u263A"_s, std::nullopt},
        {"<c><v> <![CDATA[ <x> ]]> </v></c>", u" <x> "_s, std::nullopt},
        {"<c><v>a<!-- note -->b</v></c>", u"ab"_s, std::nullopt},
        {"<c><v>a<extra>hidden</extra> </v></c>", u"a"_s, std::nullopt},
        {"<c><v>1</v><v>2</v></c>", u"2"_s, std::nullopt},
        {"<c t=\"inlineStr\"><is><t xml:space=\"preserve\"> a "
         "</t><rPh><t>x</t></rPh><r><t>b</t></r></is></c>",
         std::nullopt, u" a b"_s},
        {"<c t=\"inlineStr\"><is/></c>", std::nullopt, u""_s},
    };
    // Traced: spaces around a CDATA section are dropped but its own spaces kept; in
    // "a<extra>hidden</extra> " only "a" is left; of two <v> the later one wins; the inline string
    // skips the phonetic rPh and joins " a " and "b" into " a b".
    for (const auto &c : cases) {
        // The row has no r, so it is row 1 and the cell's own r is irrelevant.
        const QByteArray sheet =
            QByteArray("<worksheet><sheetData><row>") + c.cell + "</row></sheetData></worksheet>";
        const auto reader = workbookWithSheet(sheet);
        ASSERT_TRUE(reader);
        XLSXReaderError error;
        const auto parsed = reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error);
        ASSERT_TRUE(parsed) << c.cell << " " << error.description().toStdString();
        ASSERT_EQ(parsed->rows.size(), 1) << c.cell;
        ASSERT_EQ(parsed->rows[0].cells.size(), 1) << c.cell;
        EXPECT_EQ(parsed->rows[0].cells[0].value, c.value) << c.cell;
        EXPECT_EQ(parsed->rows[0].cells[0].inlineString, c.inlineString) << c.cell;
    }
}

TEST(XLSXWorkbookReaderTest, ALargeWorksheetReadsRowByRowAcrossThePiecesItIsInflatedIn)
{
    // Texts of 3 MiB cross the 1 MiB pieces the part is inflated in, with an entity on a boundary.
    QByteArray text(3 * 1024 * 1024, 'x');
    // Five bytes starting two before the text's 1 MiB offset become "&amp;", reaching from
    // 1,048,574 to 1,048,578; the length stays 3 MiB.
    text.replace(1024 * 1024 - 2, 5, "&amp;");
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet><sheetData>";
    // Row 1 holds the large inline string; rows 2 to 2000 each hold one unreferenced cell whose
    // value is its row number.
    sheet += "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
    for (int row = 2; row <= 2000; ++row)
        sheet += QByteArray("<row r=\"") + QByteArray::number(row) + "\"><c><v>" + QByteArray::number(row) +
                 "</v></c></row>";
    // Nothing after the sheet data is read: not even a fault there stops the reading.
    sheet += "</sheetData><mergeCells><mergeCell ref=\"A1:B2\"></mergeCells></worksheet>";
    const auto reader = workbookWithSheet(sheet);
    ASSERT_TRUE(reader);
    XLSXReaderError error;
    QList<XLSXWorksheetRow> rows;
    // Each row is handed to the callback as soon as it is read; the callback's return says whether
    // to go on.
    const bool read = reader->readWorksheetRows(
        u"xl/worksheets/sheet2.xml"_s,
        [&rows](XLSXWorksheetRow &&row) {
            rows.append(std::move(row));
            // After the 1500th append the size is 1500, so false ends the reading there; the 1499
            // earlier calls returned true.
            return rows.size() < 1500;
        },
        &error);
    // Stopping at the callback's request counts as success, not as an error.
    ASSERT_TRUE(read) << error.description().toStdString();
    // The reading stopped at the row where it was told to.
    ASSERT_EQ(rows.size(), 1500);
    QString expected = QString::fromLatin1(text);
    expected.replace(u"&amp;"_s, u"&"_s);
    // The entity across the boundary decodes to one "&", so the text matches the source with that
    // single replacement.
    EXPECT_EQ(rows[0].cells[0].inlineString, expected);
    EXPECT_EQ(rows[1499].number, 1500);
    EXPECT_EQ(rows[1499].cells[0].value, u"1500"_s);

    // The whole sheet reads as 2000 rows despite the unclosed mergeCell, so parseWorksheet also
    // stops at the end of sheetData.
    const auto whole = reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error);
    ASSERT_TRUE(whole) << error.description().toStdString();
    EXPECT_EQ(whole->rows.size(), 2000);
}

namespace {

// The refusal of a part of results.xlsx, as the reader describes it.
QString refusal(const QString &part, const QString &reason)
{
    // Every part refusal has this form: the part's path, the package name, the reason and a
    // closing period.
    return u"Velorine could not read \u201C%1\u201D in \u201Cresults.xlsx\u201D: %2."_s.arg(part, reason);
}

// Reads the one worksheet of a workbook whose worksheet part is `sheet`; the description of the
// failure, or "" when it was read.
QString worksheetFailure(const QByteArray &sheet, const XLSXWorkbookReader::TextLimits &limits = {})
{
    // Built from the transitional package with entry 6 swapped.
    const auto reader = workbookWithSheet(sheet);
    if (!reader)
        return u"no reader"_s;
    // Limits are set after opening and before parsing; the default {} sets none, so 100,000
    // characters pass at the end of the text-limit test.
    reader->setTextLimits(limits);
    XLSXReaderError error;
    // An empty QString means success, so cases compare against QString() for "read".
    return reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error) ? QString() : error.description();
}

// Reads the shared strings of a workbook whose table part is `table`; the texts, or the description
// of the failure.
std::variant<QStringList, QString> sharedStrings(const QByteArray &table,
                                                 const XLSXWorkbookReader::TextLimits &limits)
{
    // Entry 4 is xl/sharedStrings.xml.
    QList<ZipEntryData> entries = workbookEntries(transitional);
    entries[4].data = table;
    const auto reader = openedWorkbook(archiveOf(entries));
    if (!reader)
        return u"no reader"_s;
    reader->setTextLimits(limits);
    std::optional<QStringList> texts;
    XLSXReaderError error;
    if (!reader->readSharedStrings(&texts, &error))
        return error.description();
    // An absent table comes back as an empty list, so a QStringList in the variant always means
    // success and a QString a refusal.
    return texts.value_or(QStringList());
}

QByteArray rowOf(const QByteArray &cells)
{
    // Row 4, so messages speak of "row 4" and the references in the cases end in 4.
    return "<worksheet><sheetData><row r=\"4\">" + cells + "</row></sheetData></worksheet>";
}

const QString sheetPart = u"xl/worksheets/sheet2.xml"_s;

} // namespace

// 16,384 is the number of columns from A to XFD.
TEST(XLSXWorkbookReaderTest, ARowHoldsOneCellForEachColumnAtMost)
{
    const struct {
        const char *what;
        QByteArray sheet;
        QString expected; // "" when read
    } cases[] = {
        {"16,384 cells without references", rowOf(QByteArray("<c/>").repeated(16384)), QString()},
        {"16,385 cells without references", rowOf(QByteArray("<c/>").repeated(16385)),
         refusal(sheetPart, u"its row 4 has more than 16,384 cells, one for each column of a worksheet"_s)},
        {"16,385 cells of one reference", rowOf(QByteArray("<c r=\"B4\"/>").repeated(16385)),
         refusal(sheetPart, u"its row 4 has more than 16,384 cells, one for each column of a worksheet"_s)},
        {"a cell at XFD, then one at A", rowOf("<c r=\"XFD4\"/><c r=\"A4\"/>"), QString()},
        {"a cell at XFE", rowOf("<c r=\"XFE4\"/>"),
         refusal(sheetPart,
                 u"its cell \u201CXFE4\u201D lies beyond column XFD, the last column of a worksheet"_s)},
        {"a cell of four letters", rowOf("<c r=\"aaaa4\"/>"),
         refusal(sheetPart,
                 u"its cell \u201Caaaa4\u201D lies beyond column XFD, the last column of a worksheet"_s)},
        {"a cell of very many letters", rowOf("<c r=\"" + QByteArray(40, 'Z') + "4\"/>"),
         refusal(sheetPart,
                 u"its cell \u201CZZZZZZZZZZZZZZZZ\u2026\u201D lies beyond column XFD, the last column "
                 "of a worksheet"_s)},
        {"a cell after XFD without a reference", rowOf("<c r=\"XFC4\"/><c/><c/>"),
         refusal(sheetPart, u"its row 4 has a cell after column XFD, the last column of a worksheet"_s)},
        // Not references at all: these cells follow the one before them, as before.
        {"references without a row", rowOf("<c r=\"XFE\"/><c r=\"A0\"/><c r=\"4\"/>"), QString()},
    };
    // Unreferenced cells each take the next column, so 16,385 of them pass XFD. 16,385 cells all
    // naming B4 are refused too, so cells are counted, not distinct columns. XFD then A passes, so
    // references may go back. A reference of over 16 letters is quoted cut to 16 with an ellipsis.
    // After XFC4 the bare cells take XFD and then the column past it. "XFE", "A0" and "4" fall
    // back, so the three cells take A, B and C.
    for (const auto &c : cases)
        EXPECT_EQ(worksheetFailure(c.sheet), c.expected) << c.what;
}

TEST(XLSXWorkbookReaderTest, CellsAndRowsAreRefusedOnceTheirTextsPassTheLimits)
{
    XLSXWorkbookReader::TextLimits limits;
    // The cell limit counts all texts of one cell together: its value, formula and inline-string
    // runs.
    limits.cellCharacters = 5;
    // The row limit also counts each cell's type and style, but not its reference: "inlineStr" (9)
    // plus "abc" (3) makes 12 and passes, which "D4" would have pushed to 14.
    limits.rowCharacters = 12;
    const QString cellLonger =
        u"its cell \u201C%1\u201D is longer than 5 characters, the most Velorine reads from one cell"_s;
    const QString rowLonger =
        u"its row 4 holds more than 12 characters, the most Velorine reads from one row"_s;
    const struct {
        const char *what;
        QByteArray cells;
        QString expected;
    } cases[] = {
        {"a value of 5 characters", "<c r=\"A4\"><v>12345</v></c>", QString()},
        {"a value of 6 characters", "<c r=\"A4\"><v>123456</v></c>",
         refusal(sheetPart, cellLonger.arg(u"A4"_s))},
        // A character outside the Basic Multilingual Plane counts once.
        {"5 emoji",
         "<c "
         "r=\"A4\"><v>\xF0\x9F\x99\x82\xF0\x9F\x99\x82\xF0\x9F\x99\x82\xF0\x9F\x99\x82\xF0\x9F\x99\x82</v></"
         "c>",
         QString()},
        {"entities counted as what they stand for", "<c r=\"A4\"><v>&amp;&amp;&amp;&amp;&amp;</v></c>",
         QString()},
        {"runs of an inline string together", "<c r=\"B4\"><is><r><t>abc</t></r><r><t>def</t></r></is></c>",
         refusal(sheetPart, cellLonger.arg(u"B4"_s))},
        {"a value and a formula together", "<c r=\"C4\"><f>1+2</f><v>333</v></c>",
         refusal(sheetPart, cellLonger.arg(u"C4"_s))},
        // The type and the style are no text of the cell's, but the row holds them.
        {"a long type", "<c r=\"D4\" t=\"inlineStr\"><is><t>abc</t></is></c>", QString()},
        {"a longer style", "<c r=\"D4\" s=\"1234567890123\"/>", refusal(sheetPart, rowLonger)},
        {"three cells of 4 characters", "<c><v>1234</v></c><c><v>1234</v></c><c><v>1234</v></c>", QString()},
        {"and one more character", "<c><v>1234</v></c><c><v>1234</v></c><c><v>1234</v></c><c><v>1</v></c>",
         refusal(sheetPart, rowLonger)},
        // Text outside the cells' values is not held, and not counted.
        {"text in an element of its own", "<c r=\"A4\"><extLst>123456789</extLst><v>1</v></c>", QString()},
    };
    // Worked: five emoji are 5 characters (10 UTF-16 units) and pass; five "&amp;" are 5;
    // "abc"+"def" and "1+2"+"333" make 6, over 5; a 13-digit style is over 12; three values of 4
    // make 12 and pass, a fourth of 1 makes 13.
    for (const auto &c : cases)
        EXPECT_EQ(worksheetFailure(rowOf(c.cells), limits), c.expected) << c.what;

    // Without limits, texts of any length are read.
    EXPECT_EQ(worksheetFailure(rowOf("<c><v>" + QByteArray(100000, '1') + "</v></c>")), QString());
}

TEST(XLSXWorkbookReaderTest, WhatTheParserHoldsBeforeHandingItOverIsBounded)
{
    XLSXWorkbookReader::TextLimits limits;
    // This bound is on one token the parser holds at a time: a text, an attribute value or a
    // comment, not the part as a whole.
    limits.markupCharacters = 2 * 1024 * 1024;
    const QString refused =
        refusal(sheetPart, u"it holds a tag or a run of text longer than 2,097,152 characters, the "
                           "most Velorine reads at once"_s);
    // A text, an attribute or a comment longer than the bound, across the 1 MiB pieces the part is
    // inflated in, is refused before it is held whole; shorter ones pass.
    const QByteArray huge(5 * 1024 * 1024, 'x');
    // The 5 MiB text is refused though no cell limit is set; only the markup bound applies here.
    EXPECT_EQ(worksheetFailure(rowOf("<c><v>" + huge + "</v></c>"), limits), refused);
    EXPECT_EQ(worksheetFailure(rowOf("<c s=\"" + huge + "\"/>"), limits), refused);
    EXPECT_EQ(worksheetFailure(rowOf("<!--" + huge + "-->"), limits), refused);
    // At 1 MiB the text is below the 2 MiB bound and passes.
    EXPECT_EQ(worksheetFailure(rowOf("<c><v>" + QByteArray(1024 * 1024, 'x') + "</v></c>"), limits),
              QString());
    // Many short texts are never held together.
    EXPECT_EQ(worksheetFailure(rowOf(QByteArray("<c><v>1</v></c>").repeated(10000)), limits), QString());
}

TEST(XLSXWorkbookReaderTest, ElementsNestedTooDeepAreRefused)
{
    // Puts depth nested <x> elements inside row 4 of an otherwise fixed sheet.
    const auto nested = [](int depth) {
        return rowOf(QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth));
    };
    // The worksheet, its sheet data and the row stand above the nested elements.
    EXPECT_EQ(worksheetFailure(nested(XLSXWorkbookReader::maximumElementDepth - 3)), QString());
    EXPECT_EQ(worksheetFailure(nested(XLSXWorkbookReader::maximumElementDepth - 2)),
              refusal(sheetPart, u"its elements are nested more than 256 deep"_s));
    // A million levels give the same refusal as one level too many.
    EXPECT_EQ(worksheetFailure(nested(1000000)),
              refusal(sheetPart, u"its elements are nested more than 256 deep"_s));
}

TEST(XLSXWorkbookReaderTest, TheSharedStringTableIsStreamedWithinItsLimits)
{
    XLSXWorkbookReader::TextLimits limits;
    // The cell limit bounds each shared string as well, as the item of five characters shows.
    limits.cellCharacters = 4;
    limits.sharedStringCount = 3;
    limits.sharedStringCharacters = 10;
    const QString table = u"xl/sharedStrings.xml"_s;
    // The table has no namespace and no declaration, like the replaced sheets.
    const auto sst = [](const QByteArray &items) { return "<sst>" + items + "</sst>"; };
    const struct {
        const char *what;
        QByteArray table;
        std::variant<QStringList, QString> expected;
    } cases[] = {
        {"three items of four characters", sst("<si><t>abcd</t></si><si><t>efgh</t></si><si/>"),
         QStringList{u"abcd"_s, u"efgh"_s, QString()}},
        {"four items", sst("<si/><si/><si/><si/>"),
         refusal(table, u"it has more than 3 shared strings, the most Velorine reads from one workbook"_s)},
        {"an item of five characters", sst("<si><r><t>abc</t></r><r><t>de</t></r></si>"),
         refusal(
             table,
             u"it has a shared string longer than 4 characters, the most Velorine reads from one cell"_s)},
        {"eleven characters in all", sst("<si><t>abcd</t></si><si><t>efgh</t></si><si><t>ijk</t></si>"),
         refusal(
             table,
             u"its shared strings hold more than 10 characters, the most Velorine reads from one workbook"_s)},
        // Phonetic runs are no part of the text, and are not counted.
        {"a phonetic run", sst("<si><t>ab</t><rPh><t>xxxxxxxx</t></rPh></si>"), QStringList{u"ab"_s}},
        {"another root", "<worksheet/>", refusal(table, u"its root element is not \u201Csst\u201D"_s)},
    };
    // Worked: 4+4+0 makes 8, within 10, and <si/> gives an empty string; "abc"+"de" makes 5, over
    // 4; 4+4+3 makes 11, over 10; "ab" with its eight phonetic x's passes, although counted it
    // would make 10, over 4.
    for (const auto &c : cases)
        EXPECT_EQ(sharedStrings(c.table, limits), c.expected) << c.what;

    // A malformed table is an error quoting the XML around the fault, as any part's.
    const auto malformed = sharedStrings("<sst><si><t>abc</si></sst>", {});
    ASSERT_TRUE(std::holds_alternative<QString>(malformed));
    EXPECT_EQ(
        std::get<QString>(malformed),
        u"Velorine could not read \u201Cxl/sharedStrings.xml\u201D in \u201Cresults.xlsx\u201D: Opening and "
        "ending tag mismatch near \u201Cc</si></sst>\u201D."_s);
}

TEST(XLSXWorkbookReaderTest, PartsReadWholeAreBoundedInSize)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
    QByteArray workbook = entries[2].data;
    // The transitional workbook has an unprefixed "<sheets>" to find; the comment alone is as long
    // as the bound, so the part with its other markup exceeds it.
    workbook.insert(workbook.indexOf("<sheets>"),
                    "<!--" + QByteArray(XLSXWorkbookReader::maximumStructurePartSize, 'x') + "-->");
    entries[2].data = workbook;
    // Opening is not refused; the bound applies when worksheets reads the workbook part whole.
    auto reader = openedWorkbook(archiveOf(entries));
    ASSERT_TRUE(reader);
    XLSXReaderError error;
    EXPECT_FALSE(reader->worksheets(u"xl/workbook.xml"_s, &error));
    EXPECT_EQ(error.description(),
              u"Velorine could not read \u201Cxl/workbook.xml\u201D in \u201Cresults.xlsx\u201D: it "
              "unpacks to more than 8 MiB, the most Velorine reads of a workbook's structure."_s);
}

TEST(XLSXWorkbookReaderTest, ReadingALargePartKeepsTheBusyIndicatorPulsing)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
    const QByteArray text(1000, 's');
    // 4500 items of 1000 characters each; entry 4 is the shared-string table.
    entries[4].data = "<sst>" + QByteArray("<si><t>" + text + "</t></si>").repeated(4500) + "</sst>";
    // 4500 rows of one 1000-character value each replace the data sheet.
    entries[6].data = "<worksheet><sheetData>" +
                      QByteArray("<row><c><v>" + text + "</v></c></row>").repeated(4500) +
                      "</sheetData></worksheet>";
    auto reader = openedWorkbook(archiveOf(entries));
    ASSERT_TRUE(reader);
    RecordingBusyIndicator indicator;
    // The reading below happens inside this busy scope, whose recording indicator counts each
    // pulse.
    const BusyIndicator::Scope busy(&indicator, u"Reading"_s);
    std::optional<QStringList> table;
    XLSXReaderError error;
    ASSERT_TRUE(reader->readSharedStrings(&table, &error)) << error.description().toStdString();
    // The table and the worksheet (4.4 MiB each) each pulse at least once per MiB read.
    EXPECT_GE(indicator.pulses, 4);
    // Pulses accumulate, so the worksheet's are the difference from this count.
    const int afterTable = indicator.pulses;
    ASSERT_TRUE(reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error))
        << error.description().toStdString();
    EXPECT_GE(indicator.pulses - afterTable, 4);
}

// Each count limit is counted over everything read through the reader, and refuses the reading
// that passes it; a relationships part asked for again is not read again.
TEST(XLSXWorkbookReaderTest, WhatTheReaderGoesThroughIsCountedAgainstItsLimits)
{
    using Limits = XLSXWorkbookReader::CountLimits;
    // The package's one relationship is counted as the reader opens, before any limit is set.
    const auto relationships = [](qint64 limit) {
        // Only the field under test is set; every other count keeps its default, so each case
        // probes one count.
        Limits limits;
        limits.relationships = limit;
        return limits;
    };
    const auto sheets = [](qint64 limit) {
        Limits limits;
        limits.sheets = limit;
        return limits;
    };
    const auto rows = [](qint64 limit) {
        Limits limits;
        limits.rows = limit;
        return limits;
    };
    const auto cells = [](qint64 limit) {
        Limits limits;
        limits.cells = limit;
        return limits;
    };
    // Reads the shared strings, lists the worksheets and reads the one that holds data twice.
    const auto readAll = [](const Limits &limits) -> QString {
        // A fresh reader per case, so counts start anew apart from the package relationship
        // counted at open.
        const auto reader = openedWorkbook(archiveOf(workbookEntries(transitional)));
        if (!reader)
            return u"no reader"_s;
        // Set after open, so the relationship counted then still counts against the new limit.
        reader->setCountLimits(limits);
        XLSXReaderError error;
        std::optional<QStringList> table;
        // The data sheet is parsed twice, and its rows and cells are counted both times.
        if (!reader->readSharedStrings(&table, &error) || !reader->worksheets(u"xl/workbook.xml"_s, &error) ||
            !reader->parseWorksheet(sheetPart, &error) || !reader->parseWorksheet(sheetPart, &error))
            return error.description();
        return {};
    };
    const QString tooManyRelationships =
        refusal(u"xl/_rels/workbook.xml.rels"_s, u"with the relationships read before it, it holds more than 5 "
                                                 "relationships, the most Velorine reads from one workbook"_s);
    const struct {
        const char *what;
        Limits limits;
        QString expected;
    } cases[] = {
        {"the package's and the workbook's six relationships", relationships(6), QString()},
        {"one relationship fewer", relationships(5), tooManyRelationships},
        {"the four sheets listed", sheets(4), QString()},
        {"one sheet fewer", sheets(3),
         refusal(u"xl/workbook.xml"_s, u"with the workbooks read before it, it lists more than 3 sheets, the most "
                                       "Velorine reads from one workbook"_s)},
        {"the data sheet's five rows, read twice", rows(10), QString()},
        {"one row fewer", rows(9),
         refusal(sheetPart, u"with the worksheets read before it, it holds more than 9 rows, the most Velorine "
                            "reads from one workbook"_s)},
        {"the data sheet's eleven cells, read twice", cells(22), QString()},
        {"one cell fewer", cells(21),
         refusal(sheetPart, u"with the worksheets read before it, it holds more than 21 cells, the most Velorine "
                            "reads from one workbook"_s)},
    };
    // Worked: 1 package plus 5 workbook relationships make 6; the four sheets include the
    // chartsheet and the name-less one; five rows read twice make 10; eleven cells read twice make
    // 22. One fewer refuses at the part whose reading crossed it: the workbook relationships, the
    // workbook, or the data sheet's second read.
    for (const auto &c : cases)
        EXPECT_EQ(readAll(c.limits), c.expected) << c.what;
}

// Every kind of XML node counts alike against the nodes of the streamed parts, in the shared-string
// table as in a worksheet, and the worksheet's after the table's.
TEST(XLSXWorkbookReaderTest, EveryKindOfNodeOfTheStreamedPartsCounts)
{
    // The table's nodes: the document's start, <sst>, <si>, <t>, its text, </t>, </si>, </sst> and
    // the document's end; the sheet's: the start, <worksheet>, <sheetData>, the filler, </sheetData>.
    const QByteArray table = "<sst><si><t>a</t></si></sst>";
    // Counted as listed above: start and end of the document, three start and three end elements,
    // and one text.
    const qint64 tableNodes = 9;
    const qint64 sheetNodes = 4;
    const struct {
        const char *what;
        QByteArray node;
        qint64 nodesEach;
    } kinds[] = {
        {"empty elements", "<x/>", 2},
        {"elements with text", "<x>t</x>", 3},
        {"comments", "<!-- c -->", 1},
        {"processing instructions", "<?x y?>", 1},
        {"CDATA sections", "<![CDATA[c]]>", 1},
        {"attributes", "<x a=\"1\" b='2'/>", 4},
    };
    for (const auto &kind : kinds) {
        QList<ZipEntryData> entries = workbookEntries(transitional);
        entries[4].data = table;
        entries[6].data = "<worksheet><sheetData>" + kind.node.repeated(10) + "</sheetData></worksheet>";
        // Example: empty elements give 9 + 4 + 10 × 2 = 33; a limit of 33 reads, 32 is refused.
        const qint64 all = tableNodes + sheetNodes + 10 * kind.nodesEach;
        // The table's 9 nodes fit under either limit, so readSharedStrings succeeds and only the
        // worksheet crosses.
        for (const qint64 limit : {all, all - 1}) {
            const auto reader = openedWorkbook(archiveOf(entries));
            ASSERT_TRUE(reader);
            XLSXWorkbookReader::CountLimits limits;
            limits.streamedNodes = limit;
            reader->setCountLimits(limits);
            XLSXReaderError error;
            std::optional<QStringList> texts;
            ASSERT_TRUE(reader->readSharedStrings(&texts, &error)) << kind.what;
            // The table's nodes are already counted, so the worksheet starts from 9 against the
            // limit.
            const bool read = reader->parseWorksheet(sheetPart, &error).has_value();
            EXPECT_EQ(read, limit == all) << kind.what << " with " << limit;
            if (!read) {
                EXPECT_EQ(error.description(),
                          refusal(sheetPart, u"with the parts read before it, it holds more than %1 XML elements, "
                                             "attributes and texts, more markup than spreadsheet applications "
                                             "write around the rows, cells and shared strings Velorine reads "
                                             "from one workbook"_s.arg(limit)))
                    << kind.what;
            }
        }
    }
}

// What Qt's parser would spend long on is refused before the parser takes it in: an element of more
// attributes than the reader's bound, a document type declaration, a part not encoded in UTF-8.
// Equals signs, quotes and closing angle brackets in quoted values, comments, CDATA sections and
// processing instructions are no attributes and end nothing.
TEST(XLSXWorkbookReaderTest, WhatTheParserWouldSpendLongOnIsRefusedBeforeItIsParsed)
{
    // Builds <x a0="" a1="" … /> with count attributes.
    const auto attributes = [](int count) {
        QByteArray element = "<x";
        for (int index = 0; index < count; ++index)
            element += " a" + QByteArray::number(index) + "=\"\"";
        return element + "/>";
    };
    const auto sheetOf = [](const QByteArray &content) {
        return "<worksheet><sheetData>" + content + "</sheetData></worksheet>";
    };
    const QString tooManyAttributes =
        refusal(sheetPart, u"it has an element of more than 64 attributes, the most Velorine reads on one element"_s);
    const QString notUTF8 =
        refusal(sheetPart, u"it is not encoded in UTF-8, the encoding of workbook parts Velorine reads"_s);
    // The empty sheet is the body for the encoding cases.
    const QByteArray sheet = sheetOf({});
    // utf16() gives the raw code units in host byte order, used below as UTF-16 bytes with and
    // without a byte-order mark.
    const QString utf16 = QString::fromUtf8(sheet);
    const struct {
        const char *what;
        QByteArray part;
        QString expected; // "" when read
    } cases[] = {
        {"64 attributes", sheetOf(attributes(64)), QString()},
        {"65 attributes", sheetOf(attributes(65)), tooManyAttributes},
        // The element straddles the second and third pieces the part is inflated in.
        {"65 attributes in pieces", sheetOf(QByteArray(2 * 1024 * 1024 - 22 - 200, ' ') + attributes(65)),
         tooManyAttributes},
        {"quoted values of markup",
         sheetOf("<x a=\"=>'--\" b='=\"=>'" + attributes(62).mid(2)), QString()},
        {"comments, CDATA and processing instructions of equals signs",
         sheetOf("<!-- a=\"> b= -->" + QByteArray("<![CDATA[=\"=>]]>").repeated(100) + "<?x a=b=\"?>" +
                 attributes(64)),
         QString()},
        {"a document type", "<!DOCTYPE worksheet>" + sheet,
         refusal(sheetPart, u"it holds a document type declaration, which no workbook part has"_s)},
        {"UTF-16 with a byte-order mark",
         "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), 2 * utf16.size()), notUTF8},
        {"UTF-16 without one", QByteArray(reinterpret_cast<const char *>(utf16.utf16()), 2 * utf16.size()), notUTF8},
        {"a declared Latin-1", "<?xml version=\"1.0\" encoding='ISO-8859-1'?>" + sheet, notUTF8},
        {"a declaration that does not end", "<?xml version=\"1.0\"" + QByteArray(600, ' ') + "?>" + sheet, notUTF8},
        {"a declared UTF-8 after a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + sheet,
         QString()},
        {"no declaration", sheet, QString()},
    };
    // Worked: 22 is the length of "<worksheet><sheetData>", so the padding starts the 65-attribute
    // element 200 bytes before the 2 MiB mark. mid(2) drops "<x", so a and b plus a0 to a61 make
    // 64 attributes. The declaration padded with 600 spaces does close, yet is refused as not
    // UTF-8. A lowercase "utf-8" after a byte-order mark reads.
    for (const auto &c : cases)
        EXPECT_EQ(worksheetFailure(c.part), c.expected) << c.what;
}
