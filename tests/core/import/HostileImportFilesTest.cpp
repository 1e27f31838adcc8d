// Outside files made to cost far more than their size: each is read and analysed against a store
// by a child process under an address-space limit of 1 GiB and a CPU-time limit of 30 seconds, as
// the import does before its review window opens. Each must be read, or refused with the message
// of the bound it passes, within those limits, at its bound and just past it; and the store must be
// left as it was.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QXmlStreamReader>
#include <sys/resource.h>

#include "core/import/WorkbookImportTestSupport.h"
#include "import/ImportLimits.h"
#include "support/ZipTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct HostileFile {
    const char *what;
    QByteArray bytes;
    // "read <rows read> <rows ignored> <rows analysed>", or "refused" and the message.
    QString expected;
};

class HostileImportFiles : public WorkbookImportTest
{
protected:
    void SetUp() override
    {
        WorkbookImportTest::SetUp();
        SalonModel *salon = addSalon(u"Alpine Salon"_s, u"2025/1"_s);
        ImageModel *image = addImage(u"Misty Harbour"_s);
        addEntry(image, salon, u"Nature"_s);
        save();
        m_recordsBefore = records();
        // The children open the store themselves.
        container.reset();
    }

    void TearDown() override
    {
        container = openStore();
        ASSERT_TRUE(container);
        EXPECT_EQ(records(), m_recordsBefore) << "the store changed";
        WorkbookImportTest::TearDown();
    }

    // Reads and analyses each file in the child, as a workbook or as a CSV file.
    void expectBounded(const QString &kind, const QList<HostileFile> &files)
    {
        for (const HostileFile &file : files) {
            const QString path = folder.filePath(kind == u"csv" ? u"hostile.csv"_s : u"hostile.xlsx"_s);
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(file.bytes), file.bytes.size());
            out.close();

            QProcess child;
            child.setChildProcessModifier([] {
                const rlimit addressSpace{1024L * 1024 * 1024, 1024L * 1024 * 1024};
                setrlimit(RLIMIT_AS, &addressSpace);
                const rlimit cpuSeconds{30, 31};
                setrlimit(RLIMIT_CPU, &cpuSeconds);
            });
            child.start(QStringLiteral(VELORINE_BOUNDED_IMPORT_CHILD), {kind, path, storePath()});
            ASSERT_TRUE(child.waitForFinished(5 * 60 * 1000)) << file.what;
            const QString errors = QString::fromUtf8(child.readAllStandardError());
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit)
                << file.what << ": ended by a signal (out of memory or of CPU time)\n"
                << errors.toStdString();
            ASSERT_EQ(child.exitCode(), 0) << file.what << "\n" << errors.toStdString();
            EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), file.expected) << file.what;
        }
    }

private:
    // Every record of the store, in a form that changes with any of their fields.
    QByteArray records()
    {
        QStringList lines;
        for (const SalonModel *salon : context().fetchSalons())
            lines << u"salon "_s + salon->id() + u' ' + salon->name() + u' ' + salon->fiapReference();
        for (const ImageModel *image : context().fetchImages())
            lines << u"image "_s + image->id() + u' ' + image->title();
        for (const EntryModel *entry : context().fetchEntries())
            lines << u"entry "_s + entry->id() + u' ' + entry->salon()->id() + u' ' + entry->image()->id() +
                         u' ' + rawValue(entry->entryClass()) + u' ' + rawValue(entry->status());
        lines.sort();
        return QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    }

    QByteArray m_recordsBefore;
};

QString wasRead(qint64 rowsRead, qint64 rowsIgnored, qint64 rowsAnalysed)
{
    return u"read %1 %2 %3"_s.arg(rowsRead).arg(rowsIgnored).arg(rowsAnalysed);
}

QString refused(const QString &message)
{
    return u"refused\n"_s + message;
}

// The reader's refusal of a part of hostile.xlsx.
QString partRefused(const QString &part, const QString &reason)
{
    return refused(
        u"Velorine could not read \u201C%1\u201D in \u201Chostile.xlsx\u201D: %2."_s.arg(part, reason));
}

const QString sheetPath = u"xl/worksheets/sheet1.xml"_s;

QByteArray inlineCell(const QByteArray &reference, const QByteArray &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A worksheet of the nine headings on row 1, then `rows` as they stand.
QByteArray sheet(const QByteArray &rows)
{
    QByteArray headings = "<row r=\"1\">";
    const QStringList names = pixorooRequiredHeadings();
    for (qsizetype index = 0; index < names.size(); ++index)
        headings += inlineCell(QByteArray(1, char('A' + index)) + '1', names[index].toLatin1());
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           headings + "</row>" + rows + "</sheetData></worksheet>";
}

// A shared-string table of the items, each written as it stands inside its item element.
QByteArray table(const QByteArray &items)
{
    return "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + items + "</sst>";
}

// A workbook of one worksheet, with the worksheet part and, when given, the table part as given.
QByteArray workbook(const QByteArray &sheetPart, const QByteArray &tablePart = {})
{
    QHash<QString, QByteArray> parts{{sheetPath, sheetPart}};
    if (!tablePart.isEmpty())
        parts.insert(u"xl/sharedStrings.xml"_s, tablePart);
    return PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(u"Results"_s, {})},
                                             parts);
}

// Row 2, a complete data row of inline strings.
const QByteArray completeRow = "<row r=\"2\">" + inlineCell("A2", "2025/1") +
                               inlineCell("B2", "Alpine Salon") + inlineCell("C2", "Nature") +
                               inlineCell("D2", "Dawn") + inlineCell("E2", "YES") + "</row>";

} // namespace

TEST_F(HostileImportFiles, ARowHoldsAtMostOneCellForEachColumn)
{
    const QByteArray emptyCells = "<c/>";
    const auto row = [](const QByteArray &cells) { return "<row r=\"2\">" + cells + "</row>"; };
    expectBounded(
        u"workbook"_s,
        {
            {"16,384 empty cells in a row", workbook(sheet(row(emptyCells.repeated(16384)))),
             wasRead(0, 1, 0)},
            {"16,385 empty cells in a row", workbook(sheet(row(emptyCells.repeated(16385)))),
             partRefused(sheetPath,
                         u"its row 2 has more than 16,384 cells, one for each column of a worksheet"_s)},
            {"8,000,000 empty cells in a row", workbook(sheet(row(emptyCells.repeated(8000000)))),
             partRefused(sheetPath,
                         u"its row 2 has more than 16,384 cells, one for each column of a worksheet"_s)},
            {"16,385 cells that all name A2",
             workbook(sheet(row(QByteArray("<c r=\"A2\"/>").repeated(16385)))),
             partRefused(sheetPath,
                         u"its row 2 has more than 16,384 cells, one for each column of a worksheet"_s)},
            {"a cell at XFD", workbook(sheet(row(inlineCell("XFD2", "last")))), wasRead(0, 1, 0)},
            {"a cell at XFE", workbook(sheet(row(inlineCell("XFE2", "beyond")))),
             partRefused(
                 sheetPath,
                 u"its cell \u201CXFE2\u201D lies beyond column XFD, the last column of a worksheet"_s)},
            {"a cell without a reference after XFD",
             workbook(sheet(row(inlineCell("XFD2", "last") + "<c/>"))),
             partRefused(sheetPath,
                         u"its row 2 has a cell after column XFD, the last column of a worksheet"_s)},
        });
}

TEST_F(HostileImportFiles, AShortCellAndARowOfLongCellsAreBoundedByTheirCharacters)
{
    const QByteArray longest(10000, 'x');
    const auto valueCells = [&](int count) {
        return QByteArray("<c><v>" + longest + "</v></c>").repeated(count);
    };
    expectBounded(
        u"workbook"_s,
        {
            {"a cell of 10,000 characters",
             workbook(sheet("<row r=\"2\">" + inlineCell("A2", "2025/1") + inlineCell("B2", longest) +
                            inlineCell("D2", "Dawn") + "</row>")),
             wasRead(1, 0, 1)},
            {"a cell of 10,001 characters",
             workbook(sheet("<row r=\"2\">" + inlineCell("A2", "2025/1") + inlineCell("B2", longest + 'x') +
                            inlineCell("D2", "Dawn") + "</row>")),
             partRefused(
                 sheetPath,
                 u"its cell \u201CB2\u201D is longer than 10,000 characters, the most Velorine reads from one cell"_s)},
            {"a cell of 100 MB characters",
             workbook(sheet("<row r=\"2\">" + inlineCell("A2", QByteArray(100'000'000, 'x')) + "</row>")),
             partRefused(sheetPath,
                         u"it holds a tag or a run of text longer than 1,000,000 characters, the most "
                         "Velorine reads at once"_s)},
            {"a row of 1,000,000 characters", workbook(sheet("<row r=\"2\">" + valueCells(100) + "</row>")),
             wasRead(1, 0, 1)},
            {"a row of 1,000,001 characters",
             workbook(sheet("<row r=\"2\">" + valueCells(100) + "<c><v>x</v></c></row>")),
             partRefused(
                 sheetPath,
                 u"its row 2 holds more than 1,000,000 characters, the most Velorine reads from one row"_s)},
        });
}

TEST_F(HostileImportFiles, TheSharedStringTableIsBoundedInItemsAndCharacters)
{
    const QByteArray emptyItem = "<si/>";
    const QByteArray longestItem = "<si><t>" + QByteArray(10000, 's') + "</t></si>";
    const QByteArray sheetPart = sheet(completeRow);
    const QString tablePath = u"xl/sharedStrings.xml"_s;
    expectBounded(
        u"workbook"_s,
        {
            {"1,000,000 shared strings", workbook(sheetPart, table(emptyItem.repeated(1000000))),
             wasRead(1, 0, 1)},
            {"1,000,001 shared strings", workbook(sheetPart, table(emptyItem.repeated(1000001))),
             partRefused(
                 tablePath,
                 u"it has more than 1,000,000 shared strings, the most Velorine reads from one workbook"_s)},
            {"8,000,000 shared strings", workbook(sheetPart, table(emptyItem.repeated(8000000))),
             partRefused(
                 tablePath,
                 u"it has more than 1,000,000 shared strings, the most Velorine reads from one workbook"_s)},
            {"shared strings of 16,000,000 characters",
             workbook(sheetPart, table(longestItem.repeated(1600))), wasRead(1, 0, 1)},
            {"shared strings of 16,000,001 characters",
             workbook(sheetPart, table(longestItem.repeated(1600) + "<si><t>s</t></si>")),
             partRefused(tablePath,
                         u"its shared strings hold more than 16,000,000 characters, the most Velorine reads "
                         "from one workbook"_s)},
        });
}

TEST_F(HostileImportFiles, OneLongSharedStringNamedByEveryRowIsHeldOnce)
{
    // 99,999 rows whose salon and title are the one shared string; with a trailing U+FEFF, which the
    // import drops, the string still counts it.
    const auto everyRowNaming = [](const QString &text) {
        QByteArray rows;
        for (int row = 2; row <= 100000; ++row) {
            const QByteArray number = QByteArray::number(row);
            rows += "<row r=\"" + number + "\">" + inlineCell("A" + number, "2025/1") + "<c r=\"B" + number +
                    "\" t=\"s\"><v>0</v></c>" + inlineCell("C" + number, "Nature") + "<c r=\"D" + number +
                    "\" t=\"s\"><v>0</v></c>" + inlineCell("E" + number, "YES") + "</row>";
        }
        return workbook(sheet(rows), table("<si><t>" + text.toUtf8() + "</t></si>"));
    };
    const QString mark(QChar(0xFEFF));
    expectBounded(
        u"workbook"_s,
        {
            {"10,000 characters", everyRowNaming(QString(10000, u'n')), wasRead(99999, 0, 99999)},
            {"10,001 characters", everyRowNaming(QString(10001, u'n')),
             partRefused(u"xl/sharedStrings.xml"_s, u"it has a shared string longer than 10,000 characters, "
                                                    "the most Velorine reads from one cell"_s)},
            {"9,999 characters and U+FEFF", everyRowNaming(QString(9999, u'n') + mark),
             wasRead(99999, 0, 99999)},
            {"10,000 characters and U+FEFF", everyRowNaming(QString(10000, u'n') + mark),
             partRefused(u"xl/sharedStrings.xml"_s, u"it has a shared string longer than 10,000 characters, "
                                                    "the most Velorine reads from one cell"_s)},
        });
}

TEST_F(HostileImportFiles, TheRowsKeptHoldAtMostTheImportsCharacters)
{
    // 100,000 rows whose own texts hold 320 characters each: 32,000,000 in all, the bound.
    const auto rows = [](qsizetype lastTitleLength) {
        const QByteArray title(320 - 6 - 12 - 6 - 3, 't');
        QByteArray data;
        for (int row = 2; row <= 100001; ++row) {
            const QByteArray number = QByteArray::number(row);
            data += "<row r=\"" + number + "\">" + inlineCell("A" + number, "2025/1") +
                    inlineCell("B" + number, "Alpine Salon") + inlineCell("C" + number, "Nature") +
                    inlineCell("D" + number, row == 100001 ? QByteArray(lastTitleLength, 't') : title) +
                    inlineCell("E" + number, "YES") + "</row>";
        }
        return workbook(sheet(data));
    };
    expectBounded(u"workbook"_s,
                  {
                      {"32,000,000 characters", rows(293), wasRead(100000, 0, 100000)},
                      {"32,000,001 characters", rows(294),
                       refused(u"This workbook holds more text than Velorine can import at once (the "
                               "limit is 32,000,000 characters)."_s)},
                  });

    const auto csv = [](qsizetype lastTitleLength) {
        const QByteArray title(320 - 12, 't');
        QByteArray data = "Image Title,Salon Name\n";
        for (int row = 2; row <= 100001; ++row)
            data += (row == 100001 ? QByteArray(lastTitleLength, 't') : title) + ",Alpine Salon\n";
        return data;
    };
    expectBounded(
        u"csv"_s,
        {
            {"32,000,000 characters", csv(308), wasRead(100000, 0, 100000)},
            {"32,000,001 characters", csv(309),
             refused(u"The CSV file holds more text than Velorine can import at once (the limit "
                     "is 32,000,000 characters)."_s)},
            {"a field of 10,000 characters",
             "Image Title,Salon Name\n" + QByteArray(10000, 't') + ",Alpine Salon\n", wasRead(1, 0, 1)},
            {"a field of 10,001 characters",
             "Image Title,Salon Name\n" + QByteArray(10001, 't') + ",Alpine Salon\n",
             refused(u"The CSV file has a field longer than Velorine can import near row 2 (the "
                     "limit is 10,000 characters)."_s)},
        });
}

namespace {

const QString tooManyEntries =
    u"Velorine could not open \u201Chostile.xlsx\u201D: it holds more than 65,535 entries, the most Velorine "
    "reads from one archive."_s;

const QString noHeadings = u"This workbook does not contain the required Pixoroo/FIAP headings:\nPatronage, "
                           "SalonName, SectionName, ImageName, Accepted, Award, AccScore, Score, Distinction."_s;

// A worksheet whose header row is followed by rows of empty cells, `cells` of them in all with the
// header row's nine, each row as full as a row may be.
QByteArray emptyCellsSheet(qint64 cells)
{
    const qint64 perRow = 16384;
    QByteArray rows;
    qint64 left = cells - pixorooRequiredHeadings().size();
    const QByteArray fullRow = "<row>" + QByteArray("<c/>").repeated(perRow) + "</row>";
    rows.reserve((left / perRow + 1) * fullRow.size());
    for (; left >= perRow; left -= perRow)
        rows += fullRow;
    if (left > 0)
        rows += "<row>" + QByteArray("<c/>").repeated(left) + "</row>";
    return sheet(rows);
}

// The XML nodes that the reader goes through in a part: every token and attribute up to the end of
// the sheet data of a worksheet, or of a whole shared-string table.
qint64 nodesOf(const QByteArray &part)
{
    QXmlStreamReader xml(part);
    // Namespace declarations are attributes as the reader sees them.
    xml.setNamespaceProcessing(false);
    qint64 nodes = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid)
            break;
        nodes += 1 + (token == QXmlStreamReader::StartElement ? xml.attributes().size() : 0);
        if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData")
            break;
    }
    return nodes;
}

// An empty element of `count` attributes.
QByteArray elementOfAttributes(int count)
{
    QByteArray element = "<x";
    for (int index = 0; index < count; ++index)
        element += " a" + QByteArray::number(index) + "=\"\"";
    return element + "/>";
}

// A package's workbook relationships: the one worksheet, then `others` that name no part.
QByteArray workbookRelationships(qint64 others)
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
           QByteArray("<Relationship Id=\"x\" Type=\"t\" Target=\"t\"/>").repeated(others) + "</Relationships>";
}

// A workbook part listing `count` sheets, all of them the one worksheet.
QByteArray workbookListing(qint64 count)
{
    return "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
           QByteArray("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>").repeated(count) + "</sheets></workbook>";
}

// A workbook of one worksheet whose other parts are as given.
QByteArray workbookWith(const QHash<QString, QByteArray> &parts)
{
    return PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(u"Results"_s, {})}, parts);
}

} // namespace

TEST_F(HostileImportFiles, AnArchiveIsRefusedByTheEntriesItsEndRecordDeclaresBeforeTheyAreRead)
{
    expectBounded(u"workbook"_s,
                  {
                      {"65,535 entries", ZipTestSupport::emptyEntriesArchive(65535), refused(noHeadings)},
                      {"65,536 entries", ZipTestSupport::emptyEntriesArchive(65536), refused(tooManyEntries)},
                      {"1,000,000 entries", ZipTestSupport::emptyEntriesArchive(1000000), refused(tooManyEntries)},
                  });
}

TEST_F(HostileImportFiles, TheCellsOfEveryWorksheetReadAreBoundedTogether)
{
    const qint64 bound = ImportLimits::workbookMaximumCells;
    const QString tooManyCells = u"with the worksheets read before it, it holds more than %1 cells, the most "
                                 "Velorine reads from one workbook"_s.arg(ImportLimits::figure(bound));
    // Every data row is as full as a row may be, and blank.
    const qint64 dataRows = (bound - pixorooRequiredHeadings().size() + 16383) / 16384;
    expectBounded(u"workbook"_s,
                  {
                      {"cells at the bound", workbook(emptyCellsSheet(bound)), wasRead(0, dataRows, 0)},
                      {"one cell beyond it", workbook(emptyCellsSheet(bound + 1)), partRefused(sheetPath, tooManyCells)},
                      {"40,000,000 empty cells", workbook(emptyCellsSheet(40000000)),
                       partRefused(sheetPath, tooManyCells)},
                  });
}

TEST_F(HostileImportFiles, TheRowsOfEveryWorksheetReadAreBoundedTogether)
{
    // Empty rows after the header row, each costing the reading a row whatever it holds.
    const qint64 bound = ImportLimits::workbookMaximumRows;
    const QString tooManyRows = u"with the worksheets read before it, it holds more than %1 rows, the most Velorine "
                                "reads from one workbook"_s.arg(ImportLimits::figure(bound));
    const auto emptyRows = [](qint64 rows) { return workbook(sheet(QByteArray("<row/>").repeated(rows - 1))); };
    expectBounded(u"workbook"_s,
                  {
                      {"rows at the bound", emptyRows(bound), wasRead(0, bound - 1, 0)},
                      {"one row beyond it", emptyRows(bound + 1), partRefused(sheetPath, tooManyRows)},
                      {"40,000,000 empty rows", emptyRows(40000000), partRefused(sheetPath, tooManyRows)},
                  });
}

namespace {

// The bytes a worksheet may unpack to when the other parts that the reading unpacks are `others`,
// with a little to spare for the package's own parts.
qint64 sheetBytesLeft(const QList<QByteArray> &others)
{
    qint64 left = ImportLimits::workbookMaximumUnpackedBytes - 64 * 1024;
    for (const QByteArray &part : others)
        left -= part.size();
    return left;
}

} // namespace

TEST_F(HostileImportFiles, TheXMLNodesOfTheStreamedPartsAreBoundedTogether)
{
    // Nodes that hold nothing the import reads, each counted as it is gone through: after the
    // shared-string table and the header row, the sheet's own empty elements (the most nodes a
    // byte holds) reach the bound, or pass it with one more. Other nodes take more bytes each: the
    // bound on unpacked bytes ends them first, and a sheet that fills it with them is read within
    // the limits, elements of the most attributes (the costliest nodes to parse) among them.
    const qint64 bound = ImportLimits::workbookMaximumStreamedNodes;
    const QByteArray tablePart = table("<si><t>unused</t></si>");
    const qint64 counted = nodesOf(tablePart) + nodesOf(sheet({}));
    const auto filled = [&](const QByteArray &node, qint64 nodesEach, bool beyond) {
        return workbook(sheet(node.repeated((bound - counted) / nodesEach + (beyond ? 1 : 0))), tablePart);
    };
    const auto fillingTheBytes = [&](const QByteArray &node) {
        const qint64 bytes = sheetBytesLeft({tablePart, sheet({})});
        const qint64 count = bytes / node.size();
        EXPECT_LT(count * (nodesOf("<a>" + node + "</a>") - 4), bound) << node.constData();
        return workbook(sheet(node.repeated(count)), tablePart);
    };
    const QString tooManyNodes =
        u"with the parts read before it, it holds more than %1 XML elements, attributes and texts, more markup than "
        "spreadsheet applications write around the rows, cells and shared strings Velorine reads from one "
        "workbook"_s.arg(ImportLimits::figure(bound));
    expectBounded(u"workbook"_s,
                  {
                      {"empty elements at the bound", filled("<x/>", 2, false), wasRead(0, 0, 0)},
                      {"empty elements beyond it", filled("<x/>", 2, true), partRefused(sheetPath, tooManyNodes)},
                      {"comments filling the unpacked bytes", fillingTheBytes("<!---->"), wasRead(0, 0, 0)},
                      {"processing instructions filling the unpacked bytes", fillingTheBytes("<?x?>"),
                       wasRead(0, 0, 0)},
                      {"CDATA sections filling the unpacked bytes", fillingTheBytes("<![CDATA[]]>"), wasRead(0, 0, 0)},
                      {"elements of the most attributes filling the unpacked bytes",
                       fillingTheBytes(elementOfAttributes(64)), wasRead(0, 0, 0)},
                  });
}

TEST_F(HostileImportFiles, TheSheetsListedAreBoundedAndEachWorksheetIsReadOnce)
{
    // A worksheet without the headings, too large to be read once for every sheet naming it.
    const QByteArray noHeaderRow =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
        QByteArray("<row>" + QByteArray("<c/>").repeated(1000) + "</row>").repeated(100) + "</sheetData></worksheet>";
    const auto listing = [&](qint64 sheets) {
        return workbookWith({{sheetPath, noHeaderRow}, {u"xl/workbook.xml"_s, workbookListing(sheets)}});
    };
    expectBounded(u"workbook"_s,
                  {
                      {"65,535 sheets naming one worksheet", listing(65535), refused(noHeadings)},
                      {"65,536 sheets", listing(65536),
                       partRefused(u"xl/workbook.xml"_s, u"with the workbooks read before it, it lists more than "
                                                         "65,535 sheets, the most Velorine reads from one workbook"_s)},
                      {"160,000 sheets", listing(160000),
                       partRefused(u"xl/workbook.xml"_s, u"with the workbooks read before it, it lists more than "
                                                         "65,535 sheets, the most Velorine reads from one workbook"_s)},
                  });
}

TEST_F(HostileImportFiles, TheRelationshipsReadAreBoundedTogether)
{
    // The package's one relationship, the workbook's to its worksheet, and the rest to nothing; the
    // workbook's relationships serve its shared strings and its sheets, and count once.
    const auto relationships = [](qint64 all) {
        return workbookWith({{u"xl/_rels/workbook.xml.rels"_s, workbookRelationships(all - 2)}});
    };
    expectBounded(u"workbook"_s,
                  {
                      {"100,000 relationships", relationships(100000), wasRead(0, 0, 0)},
                      {"100,001 relationships", relationships(100001),
                       partRefused(u"xl/_rels/workbook.xml.rels"_s,
                                   u"with the relationships read before it, it holds more than 100,000 relationships, "
                                   "the most Velorine reads from one workbook"_s)},
                  });
}

TEST_F(HostileImportFiles, AWorkbookAtTheRowLimitAndTheReadersBoundsAtOnceIsReadWithinTheLimits)
{
    // 100,000 rows kept, a table of 1,000,000 items, 100,000 relationships, 65,535 sheets naming the
    // one worksheet, and elements of the most attributes, the XML nodes that cost the most to
    // parse, up to the bound on unpacked bytes. (The rows' characters have a test of their own.)
    QByteArray rows;
    for (int row = 2; row <= 100001; ++row) {
        const QByteArray number = QByteArray::number(row);
        rows += "<row r=\"" + number + "\">" + inlineCell("A" + number, "2025/1") +
                inlineCell("B" + number, "Alpine Salon") + inlineCell("C" + number, "Nature") +
                inlineCell("D" + number, "Dawn " + number) + inlineCell("E" + number, "YES") + "</row>";
    }
    const QByteArray tablePart = table(QByteArray("<si/>").repeated(1000000));
    const QByteArray relationshipsPart = workbookRelationships(100000 - 2);
    const QByteArray listingPart = workbookListing(65535);
    const QByteArray element = elementOfAttributes(64);
    const qint64 elements =
        sheetBytesLeft({tablePart, relationshipsPart, listingPart, sheet(rows)}) / element.size();
    ASSERT_GT(elements, 10000);
    ASSERT_LT(nodesOf(tablePart) + nodesOf(sheet(rows)) + elements * 66, ImportLimits::workbookMaximumStreamedNodes);
    expectBounded(u"workbook"_s,
                  {
                      {"every bound at once",
                       workbookWith({{sheetPath, sheet(element.repeated(elements) + rows)},
                                     {u"xl/sharedStrings.xml"_s, tablePart},
                                     {u"xl/_rels/workbook.xml.rels"_s, relationshipsPart},
                                     {u"xl/workbook.xml"_s, listingPart}}),
                       wasRead(100000, 0, 100000)},
                  });
}

TEST_F(HostileImportFiles, WhatTheParserWouldSpendLongOnIsRefusedBeforeItIsParsed)
{
    // An element's attributes are compared pair by pair as it is parsed; a document type's attribute
    // defaults would be added to every element; and markup is only known for what it is in UTF-8.
    QByteArray defaults = "<!DOCTYPE worksheet [<!ATTLIST x";
    for (int index = 0; index < 10000; ++index)
        defaults += " a" + QByteArray::number(index) + " CDATA \"v\"";
    defaults += ">]>";
    const auto withSheet = [](const QByteArray &part) { return workbook(part); };
    expectBounded(
        u"workbook"_s,
        {
            {"an element of 64 attributes", withSheet(sheet(elementOfAttributes(64))), wasRead(0, 0, 0)},
            {"an element of 65 attributes", withSheet(sheet(elementOfAttributes(65))),
             partRefused(sheetPath, u"it has an element of more than 64 attributes, the most Velorine reads on "
                                    "one element"_s)},
            {"elements of 95,000 attributes", withSheet(sheet(elementOfAttributes(95000).repeated(3))),
             partRefused(sheetPath, u"it has an element of more than 64 attributes, the most Velorine reads on "
                                    "one element"_s)},
            {"a document type with attribute defaults", withSheet(defaults + sheet(QByteArray("<x/>").repeated(1000))),
             partRefused(sheetPath, u"it holds a document type declaration, which no workbook part has"_s)},
            {"UTF-16", withSheet(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(
                                                                    QString::fromUtf8(sheet({})).utf16()),
                                                                2 * QString::fromUtf8(sheet({})).size())),
             partRefused(sheetPath, u"it is not encoded in UTF-8, the encoding of workbook parts Velorine reads"_s)},
            {"a declared single-byte encoding",
             withSheet("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + sheet({})),
             partRefused(sheetPath, u"it is not encoded in UTF-8, the encoding of workbook parts Velorine reads"_s)},
            {"declared UTF-8 after a byte-order mark",
             withSheet("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + sheet({})), wasRead(0, 0, 0)},
        });
}
