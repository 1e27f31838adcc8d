// Workbooks written by LibreOffice Calc at each of the workbook import's limits a user meets (the
// rows, the columns of a row, the characters of a cell) are read whole, and one just past each is
// refused with the message that names that limit. LibreOffice writes every row with seven
// attributes and every cell with a style and a type, so these workbooks hold the markup of a real
// spreadsheet application around their rows and cells, not the least the format allows.
//
// The workbooks are made once for all the tests, from CSV files, in one run of LibreOffice (about
// half a minute). Skipped where LibreOffice is not installed.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "formats/ZipArchive.h"
#include "import/FIAPPixorooWorkbookReading.h"
#include "import/ImportLimits.h"
#include "support/LibreOfficeConversion.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A data row of the nine headings' values, every one filled, the texts made from the row's number.
QStringList dataRow(qint64 row)
{
    const QString number = QString::number(row);
    return {u"2025/"_s + number, u"Salon "_s + number, u"Nature"_s, u"Title "_s + number, u"YES"_s,
            u"HM"_s, u"12"_s, u"13"_s, u"Gold "_s + number};
}

QByteArray csvLine(const QStringList &fields)
{
    return fields.join(u',').toUtf8() + '\n';
}

// The nine headings, then `rows` data rows.
QByteArray rowsFile(qint64 rows)
{
    QByteArray csv = csvLine(pixorooRequiredHeadings());
    for (qint64 row = 2; row <= rows + 1; ++row)
        csv += csvLine(dataRow(row));
    return csv;
}

// Every column of a worksheet, A to XFD: the nine headings spread over them (the last at XFD), other
// headings between, and two data rows with every cell filled.
constexpr qint64 columnCount = ImportLimits::workbookMaximumCellsPerRow;

QString wideHeading(qint64 column)
{
    const QStringList headings = pixorooRequiredHeadings();
    for (qsizetype index = 0; index < headings.size(); ++index) {
        if (column == 1 + index * (columnCount - 1) / (headings.size() - 1))
            return headings[index];
    }
    return u"Note "_s + QString::number(column);
}

QByteArray widestFile()
{
    QStringList heading;
    for (qint64 column = 1; column <= columnCount; ++column)
        heading << wideHeading(column);
    QByteArray csv = csvLine(heading);
    for (qint64 row = 2; row <= 3; ++row) {
        const QStringList values = dataRow(row);
        QStringList fields;
        for (qint64 column = 1; column <= columnCount; ++column) {
            const qsizetype index = pixorooRequiredHeadings().indexOf(wideHeading(column));
            fields << (index >= 0 ? values[index] : u"v"_s + QString::number(column));
        }
        csv += csvLine(fields);
    }
    return csv;
}

// A text of `length` characters that starts with `start`, so that no two cells share one.
QString longText(const QString &start, qint64 length)
{
    return (start + QString(length, u'x')).left(length);
}

// The nine headings and three data rows whose nine cells all hold `length` characters.
QByteArray longestTextsFile(qint64 length)
{
    QByteArray csv = csvLine(pixorooRequiredHeadings());
    for (qint64 row = 2; row <= 4; ++row) {
        QStringList fields;
        for (qsizetype column = 0; column < pixorooRequiredHeadings().size(); ++column)
            fields << longText(u"r%1c%2 "_s.arg(row).arg(column), length);
        csv += csvLine(fields);
    }
    return csv;
}

// The same with one cell a character longer than the others.
QByteArray oneTextLongerFile(qint64 length)
{
    QByteArray csv = longestTextsFile(length);
    const QByteArray last = longText(u"r4c8 "_s, length).toUtf8();
    csv.replace(last, longText(u"r4c8 "_s, length + 1).toUtf8());
    return csv;
}

struct MadeWorkbooks {
    QTemporaryDir folder;
    QString conversionFailure;
};

MadeWorkbooks *made = nullptr;

QString workbookPath(const QString &name)
{
    return made->folder.filePath(u"xlsx/"_s + name + u".xlsx"_s);
}

// The workbook `from` with one more cell in its row 2, at XFE, beyond the last column: LibreOffice
// writes none there.
QString withCellBeyondTheLastColumn(const QString &from, const QString &name)
{
    ZipError error;
    auto archive = ZipArchive::openCopyForUpdate(from, &error);
    if (!archive)
        return {};
    const QString sheet = u"xl/worksheets/sheet1.xml"_s;
    auto part = archive->read(sheet, &error);
    if (!part)
        return {};
    const qsizetype rowTwo = part->indexOf("<row r=\"2\"");
    const qsizetype end = part->indexOf("</row>", rowTwo);
    if (rowTwo < 0 || end < 0)
        return {};
    part->insert(end, "<c r=\"XFE2\" s=\"0\" t=\"n\"><v>1</v></c>");
    const auto data = archive->replaceEntry(sheet, *part, &error) ? archive->archiveData(&error) : std::nullopt;
    const QString path = workbookPath(name);
    QFile file(path);
    if (!data || !file.open(QIODevice::WriteOnly) || file.write(*data) != data->size())
        return {};
    return path;
}

class WorkbookImportLimitsLibreOffice : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (LibreOfficeConversion::sofficePath().isEmpty())
            return;
        made = new MadeWorkbooks;
        const QList<std::pair<QString, QByteArray>> files = {
            {u"rows-at-limit"_s, rowsFile(ImportLimits::maximumRowCount)},
            {u"rows-past-limit"_s, rowsFile(ImportLimits::maximumRowCount + 1)},
            {u"widest"_s, widestFile()},
            {u"longest-texts"_s, longestTextsFile(ImportLimits::maximumCellLength)},
            {u"text-past-limit"_s, oneTextLongerFile(ImportLimits::maximumCellLength)},
        };
        QStringList csvPaths;
        for (const auto &[name, csv] : files) {
            const QString path = made->folder.filePath(name + u".csv"_s);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size()) {
                made->conversionFailure = u"could not write "_s + path;
                return;
            }
            csvPaths << path;
        }
        made->conversionFailure =
            LibreOfficeConversion::convert(csvPaths, u"xlsx:Calc MS Excel 2007 XML"_s,
                                           made->folder.filePath(u"xlsx"_s), made->folder.filePath(u"profile"_s));
    }

    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }

    void SetUp() override
    {
        if (!made)
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        ASSERT_EQ(made->conversionFailure, QString());
    }
};

TEST_F(WorkbookImportLimitsLibreOffice, AWorkbookAtEachLimitIsReadWholeAndOnePastItIsRefused)
{
    const QString tooManyRows =
        u"This workbook has more rows than Velorine can import at once (the limit is 100,000)."_s;
    const QString beyondTheLastColumn =
        u"Velorine could not read \u201Cxl/worksheets/sheet1.xml\u201D in \u201Cwidest-and-one.xlsx\u201D: its row 2 "
        "has more than 16,384 cells, one for each column of a worksheet."_s;
    const QString textTooLong =
        u"Velorine could not read \u201Cxl/sharedStrings.xml\u201D in \u201Ctext-past-limit.xlsx\u201D: it has a "
        "shared string longer than 10,000 characters, the most Velorine reads from one cell."_s;
    const struct {
        const char *what;
        QString path;
        // The data rows read and the last one's values, or the refusal.
        qint64 rowsRead;
        QStringList lastRow;
        QString refusal;
    } cases[] = {
        {"100,000 rows of the nine headings, every cell filled", workbookPath(u"rows-at-limit"_s), 100000,
         dataRow(100001), {}},
        {"100,001 rows", workbookPath(u"rows-past-limit"_s), 0, {}, tooManyRows},
        {"16,384 columns, every cell filled, the last heading at XFD", workbookPath(u"widest"_s), 2, dataRow(3),
         {}},
        {"a 16,385th cell, at XFE", withCellBeyondTheLastColumn(workbookPath(u"widest"_s), u"widest-and-one"_s), 0, {},
         beyondTheLastColumn},
        {"every cell of 10,000 characters", workbookPath(u"longest-texts"_s), 3,
         [] {
             QStringList texts;
             for (int column = 0; column < 9; ++column)
                 texts << longText(u"r4c%1 "_s.arg(column), 10000);
             return texts;
         }(),
         {}},
        {"a cell of 10,001 characters", workbookPath(u"text-past-limit"_s), 0, {}, textTooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::exists(c.path)) << c.path.toStdString();
        FIAPPixorooWorkbookReadFailure failure;
        const auto reading = FIAPPixorooImport::readWorkbook(c.path, &failure);
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(reading.has_value());
            EXPECT_EQ(failure.description(), c.refusal);
            continue;
        }
        ASSERT_TRUE(reading.has_value()) << failure.description().toStdString();
        EXPECT_EQ(reading->rowsRead, c.rowsRead);
        EXPECT_EQ(reading->rowsIgnored, 0);
        ASSERT_EQ(reading->rows.size(), c.rowsRead);
        const ImportSourceRow &last = reading->rows.constLast();
        EXPECT_EQ(last.rowNumber, quint64(c.rowsRead + 1));
        EXPECT_EQ(QStringList(last.rawValues.begin(), last.rawValues.end()), c.lastRow);
    }
}

} // namespace
