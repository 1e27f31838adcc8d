// Outside files made to cost far more than their size: each is read and analysed against a store
// by a child process under an address-space limit of 1 GiB and a CPU-time limit of 10 seconds, as
// the import does before its review window opens. Each must be read, or refused with the message
// of the bound it passes, within those limits, at its bound and just past it; and the store must be
// left as it was.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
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
                const rlimit cpuSeconds{10, 11};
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
