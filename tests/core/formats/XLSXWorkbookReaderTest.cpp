#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "formats/XLSXWorkbookReader.h"
#include "formats/ZipArchive.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// How a workbook spells its XML: the namespaces of the transitional or the strict variant, and
// the prefix of the spreadsheet elements ("" for none).
struct Dialect {
    QString prefix;
    QString mainNamespace;
    QString relationshipsNamespace;
};

void PrintTo(const Dialect &dialect, std::ostream *os)
{
    *os << (dialect.prefix.isEmpty() ? "transitional" : "strict, prefixed");
}

const Dialect transitional{QString(), u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s,
                           u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s};
const Dialect strictPrefixed{u"x:"_s, u"http://purl.oclc.org/ooxml/spreadsheetml/main"_s,
                             u"http://purl.oclc.org/ooxml/officeDocument/relationships"_s};

QByteArray part(const Dialect &d, QString text)
{
    text.replace(u"<P:"_s, u"<"_s + d.prefix).replace(u"</P:"_s, u"</"_s + d.prefix);
    text.replace(u"xmlns:P="_s, d.prefix.isEmpty() ? u"xmlns="_s : u"xmlns:"_s + d.prefix.chopped(1) + u"="_s);
    text.replace(u"MAIN"_s, d.mainNamespace).replace(u"RELS"_s, d.relationshipsNamespace);
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"_s.toUtf8() + text.toUtf8();
}

QList<ZipEntryData> workbookEntries(const Dialect &d)
{
    const QString packageRels = u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                u"<Relationship Id=\"rId1\" Type=\"RELS/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                u"</Relationships>"_s;
    const QString workbook = u"<P:workbook xmlns:P=\"MAIN\" xmlns:r=\"RELS\"><P:sheets>"
                             u"<P:sheet name=\"Cover\" sheetId=\"1\" r:id=\"rId3\"/>"
                             u"<P:sheet name=\"Chart1\" sheetId=\"2\" r:id=\"rId2\"/>"
                             u"<P:sheet name=\"R\u00E9sultats &amp; more\" sheetId=\"3\" r:id=\"rId1\"/>"
                             u"<P:sheet sheetId=\"4\" r:id=\"rId5\"/>"
                             u"</P:sheets></P:workbook>"_s;
    const QString workbookRels =
        u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        u"<Relationship Id=\"rId1\" Type=\"RELS/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        u"<Relationship Id=\"rId2\" Type=\"RELS/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
        u"<Relationship Id=\"rId3\" Type=\"RELS/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
        u"<Relationship Id=\"rId4\" Type=\"RELS/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        u"<Relationship Id=\"rId5\" Type=\"RELS/worksheet\" Target=\"./worksheets/../worksheets/Sheet3.xml\"/>"
        u"</Relationships>"_s;
    const QString sharedStrings =
        u"<P:sst xmlns:P=\"MAIN\" count=\"4\" uniqueCount=\"4\">"
        u"<P:si><P:t>Patronage</P:t></P:si>"
        u"<P:si><P:r><P:rPr><P:b/></P:rPr><P:t xml:space=\"preserve\">Salon </P:t></P:r><P:r><P:t>Name</P:t></P:r>"
        u"<P:rPh sb=\"0\" eb=\"1\"><P:t>SARON</P:t></P:rPh><P:phoneticPr fontId=\"1\"/></P:si>"
        u"<P:si><P:t xml:space=\"preserve\">   </P:t></P:si>"
        u"<P:si><P:t>A &amp; B &lt; C Z\u00FCrich</P:t></P:si>"
        u"</P:sst>"_s;
    const QString cover = u"<P:worksheet xmlns:P=\"MAIN\"><P:dimension ref=\"A1\"/></P:worksheet>"_s;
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
    const QString third = u"<P:worksheet xmlns:P=\"MAIN\"><P:sheetData><P:row r=\"3\"><P:c r=\"C3\"><P:v>1</P:v></P:c>"
                          u"</P:row></P:sheetData></P:worksheet>"_s;
    return {{u"[Content_Types].xml"_s, "<Types/>"},
            {u"_rels/.rels"_s, part(d, packageRels)},
            {u"xl/workbook.xml"_s, part(d, workbook)},
            {u"xl/_rels/workbook.xml.rels"_s, part(d, workbookRels)},
            {u"xl/sharedStrings.xml"_s, part(d, sharedStrings)},
            {u"xl/worksheets/sheet1.xml"_s, part(d, cover)},
            {u"xl/worksheets/sheet2.xml"_s, part(d, data)},
            {u"xl/worksheets/sheet3.xml"_s, part(d, third)}};
}

QByteArray archiveOf(const QList<ZipEntryData> &entries)
{
    ZipError error;
    return ZipArchive::createArchiveData(entries, &error).value_or(QByteArray());
}

std::unique_ptr<XLSXWorkbookReader> openedWorkbook(const QByteArray &data)
{
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(data, u"results.xlsx"_s, &error);
    EXPECT_TRUE(reader) << error.description().toStdString();
    return reader;
}

class XLSXWorkbookReaderDialectTest : public ::testing::TestWithParam<Dialect>
{
};

TEST_P(XLSXWorkbookReaderDialectTest, ListsWorksheetsInWorkbookOrderWithoutChartSheets)
{
    auto reader = openedWorkbook(archiveOf(workbookEntries(GetParam())));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->workbookPaths(), QStringList{u"xl/workbook.xml"_s});
    XLSXReaderError error;
    const auto sheets = reader->worksheets(u"xl/workbook.xml"_s, &error);
    ASSERT_TRUE(sheets.has_value()) << error.description().toStdString();
    ASSERT_EQ(sheets->size(), 3);
    EXPECT_EQ(sheets->at(0).name, u"Cover"_s);
    EXPECT_EQ(sheets->at(0).partPath, u"xl/worksheets/sheet1.xml"_s);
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
    ASSERT_TRUE(reader->readSharedStrings(&table, &error)) << error.description().toStdString();
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table, (QStringList{u"Patronage"_s, u"Salon Name"_s, u"   "_s, u"A & B < C Z\u00FCrich"_s}));
}

TEST_P(XLSXWorkbookReaderDialectTest, ParsesRowsAndCellsAsStored)
{
    auto reader = openedWorkbook(archiveOf(workbookEntries(GetParam())));
    ASSERT_TRUE(reader);
    XLSXReaderError error;
    const auto sheet = reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error);
    ASSERT_TRUE(sheet.has_value()) << error.description().toStdString();

    QList<qint64> rowNumbers;
    QStringList references;
    for (const auto &row : sheet->rows) {
        rowNumbers.append(row.number);
        for (const auto &cell : row.cells)
            references.append(cell.reference());
    }
    EXPECT_EQ(rowNumbers, (QList<qint64>{1, 2, 5, 9, 10}));
    EXPECT_EQ(references, (QStringList{u"A1"_s, u"B1"_s, u"AB1"_s, u"A2"_s, u"B2"_s, u"C2"_s, u"A5"_s, u"A9"_s,
                                       u"A10"_s, u"AA10"_s, u"AB10"_s}));

    const auto &first = sheet->rows[0].cells;
    EXPECT_EQ(first[0].type, u"s"_s);
    EXPECT_EQ(first[0].value, u"0"_s);
    EXPECT_EQ(first[1].type, u"inlineStr"_s);
    EXPECT_EQ(first[1].inlineString, u"Rich inline"_s);
    EXPECT_EQ(first[1].value, std::nullopt);
    EXPECT_EQ(first[2].type, u"n"_s);
    EXPECT_EQ(first[2].style, u"3"_s);
    EXPECT_EQ(first[2].value, u"42.5"_s);
    const auto &second = sheet->rows[1].cells;
    EXPECT_EQ(second[0].type, u"b"_s);
    EXPECT_EQ(second[0].value, u"1"_s);
    EXPECT_EQ(second[0].style, std::nullopt);
    EXPECT_EQ(second[1].type, u"str"_s);
    EXPECT_EQ(second[1].formula, u"A1&\"x\""_s);
    EXPECT_EQ(second[1].value, u"Patronagex"_s);
    EXPECT_EQ(second[2].type, u"e"_s);
    EXPECT_EQ(second[2].formula, u"1/0"_s);
    EXPECT_EQ(second[2].value, u"#DIV/0!"_s);
    EXPECT_EQ(sheet->rows[2].cells[0].inlineString, u"Five"_s);

    std::optional<QStringList> table;
    ASSERT_TRUE(reader->readSharedStrings(&table, &error));
    EXPECT_EQ(XLSXWorkbookReader::sharedStringText(first[0], *table), u"Patronage"_s);
    EXPECT_EQ(XLSXWorkbookReader::sharedStringText(sheet->rows[3].cells[0], *table), u"   "_s);
    EXPECT_EQ(XLSXWorkbookReader::sharedStringText(sheet->rows[4].cells[2], *table), u"Salon Name"_s);

    const auto cover = reader->parseWorksheet(u"xl/worksheets/sheet1.xml"_s, &error);
    ASSERT_TRUE(cover.has_value());
    EXPECT_TRUE(cover->rows.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, XLSXWorkbookReaderDialectTest, ::testing::Values(transitional, strictPrefixed),
                         [](const auto &info) { return info.param.prefix.isEmpty() ? "Transitional" : "StrictPrefixed"; });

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
        cell.type = QString::fromLatin1(c.type);
        cell.value = c.value;
        EXPECT_EQ(XLSXWorkbookReader::sharedStringText(cell, table), c.expected)
            << c.type << " " << c.value.value_or(u"(none)"_s).toStdString();
    }
}

TEST(XLSXWorkbookReaderTest, APackageWithoutRelationshipsOrSharedStringsStillReads)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
    entries.removeIf([](const ZipEntryData &e) { return e.path == u"_rels/.rels" || e.path == u"xl/sharedStrings.xml"; });
    auto reader = openedWorkbook(archiveOf(entries));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->workbookPaths(), QStringList{u"xl/workbook.xml"_s});
    std::optional<QStringList> table = QStringList{u"stale"_s};
    XLSXReaderError error;
    ASSERT_TRUE(reader->readSharedStrings(&table, &error));
    EXPECT_FALSE(table.has_value());
}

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
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        XLSXReaderError error;
        EXPECT_FALSE(XLSXWorkbookReader::open(path, &error)) << c.name;
        EXPECT_EQ(error.description(), c.expected);
    }
}

TEST(XLSXWorkbookReaderTest, AMalformedPartIsAnErrorQuotingTheXMLAroundTheFault)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
    entries[6].data = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"></row></sheetData></worksheet>";
    entries[7].data = "<worksheet><sheetData/></worksheet>";
    entries[7].path = u"xl/worksheets/sheet3.bin"_s;
    auto reader = openedWorkbook(archiveOf(entries));
    ASSERT_TRUE(reader);
    XLSXReaderError error;
    EXPECT_FALSE(reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error).has_value());
    EXPECT_EQ(error.description(),
              u"Velorine could not read \u201Cxl/worksheets/sheet2.xml\u201D in \u201Cresults.xlsx\u201D: "
              u"Opening and ending tag mismatch near \u201C</row></shee\u201D."_s);
    EXPECT_FALSE(reader->parseWorksheet(u"xl/workbook.xml"_s, &error).has_value());
    EXPECT_EQ(error.description(), u"Velorine could not read \u201Cxl/workbook.xml\u201D in \u201Cresults.xlsx\u201D: "
                                   u"its root element is not \u201Cworksheet\u201D."_s);
    // A sheet whose part is missing from the package is left out of the list.
    const auto sheets = reader->worksheets(u"xl/workbook.xml"_s, &error);
    ASSERT_TRUE(sheets.has_value());
    EXPECT_EQ(sheets->size(), 2);
}

} // namespace

namespace {

// A workbook whose only worksheet part is `sheet`, as given.
std::unique_ptr<XLSXWorkbookReader> workbookWithSheet(const QByteArray &sheet)
{
    QList<ZipEntryData> entries = workbookEntries(transitional);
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
    for (const auto &c : cases) {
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
    text.replace(1024 * 1024 - 2, 5, "&amp;");
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet><sheetData>";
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
    const bool read = reader->readWorksheetRows(
        u"xl/worksheets/sheet2.xml"_s,
        [&rows](XLSXWorksheetRow &&row) {
            rows.append(std::move(row));
            return rows.size() < 1500;
        },
        &error);
    ASSERT_TRUE(read) << error.description().toStdString();
    // The reading stopped at the row where it was told to.
    ASSERT_EQ(rows.size(), 1500);
    QString expected = QString::fromLatin1(text);
    expected.replace(u"&amp;"_s, u"&"_s);
    EXPECT_EQ(rows[0].cells[0].inlineString, expected);
    EXPECT_EQ(rows[1499].number, 1500);
    EXPECT_EQ(rows[1499].cells[0].value, u"1500"_s);

    const auto whole = reader->parseWorksheet(u"xl/worksheets/sheet2.xml"_s, &error);
    ASSERT_TRUE(whole) << error.description().toStdString();
    EXPECT_EQ(whole->rows.size(), 2000);
}
