#include "import/FIAPPixorooWorkbookReading.h"

#include <limits>

#include "formats/ZipArchive.h"
#include "import/ImportLimits.h"
#include "platform/BusyIndicator.h"
#include "platform/TextServices.h"
#include "platform/TextUnits.h"

QString FIAPPixorooWorkbookReadFailure::description() const
{
    return importError ? errorDescription(*importError) : readerError.description();
}

namespace FIAPPixorooImport {

namespace {

std::optional<FIAPPixorooWorkbookReading> fail(FIAPPixorooWorkbookReadFailure *failure, FIAPPixorooImportError error)
{
    if (failure)
        *failure = {error, {}};
    return std::nullopt;
}

std::optional<FIAPPixorooWorkbookReading> fail(FIAPPixorooWorkbookReadFailure *failure, const XLSXReaderError &error)
{
    if (failure)
        *failure = {std::nullopt, error};
    return std::nullopt;
}

// A decimal integer with an optional sign, as a shared-string index is written.
bool isDecimalInteger(const QString &text)
{
    qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (start >= text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

bool isTotals(const QString &value)
{
    const QString trimmed = TextServices::trimmed(value);
    return !trimmed.isEmpty() && TextServices::localizedCaseInsensitiveCompare(trimmed, QStringLiteral("TOTALS")) == 0;
}

} // namespace

namespace {

QString storedCellText(const XLSXWorksheetCell &cell, const std::optional<QStringList> &sharedStrings)
{
    if (cell.type == u"s" && cell.value && isDecimalInteger(*cell.value)) {
        if (!sharedStrings)
            return QString();
        return XLSXWorkbookReader::sharedStringText(cell, *sharedStrings).value_or(QString());
    }
    if (sharedStrings && cell.value)
        return *cell.value;
    if (cell.inlineString)
        return *cell.inlineString;
    return cell.value.value_or(QString());
}

} // namespace

QString cellText(const XLSXWorksheetCell &cell, const std::optional<QStringList> &sharedStrings)
{
    return TextUnits::withoutStrayInvisibles(storedCellText(cell, sharedStrings));
}

std::optional<QHash<QString, PixorooHeading>> headingColumns(const XLSXWorksheetRow &row,
                                                             const std::optional<QStringList> &sharedStrings)
{
    const QStringList &headings = pixorooRequiredHeadings();
    QHash<QString, PixorooHeading> columns;
    for (const XLSXWorksheetCell &cell : row.cells) {
        const qsizetype index = headings.indexOf(TextServices::trimmed(cellText(cell, sharedStrings)));
        if (index >= 0)
            columns.insert(cell.column, PixorooHeading(index));
    }
    QList<bool> present(pixorooHeadingCount, false);
    for (PixorooHeading heading : std::as_const(columns))
        present[qsizetype(heading)] = true;
    if (present.contains(false))
        return std::nullopt;
    return columns;
}

std::array<QString, pixorooHeadingCount> rowValues(const XLSXWorksheetRow &row,
                                                   const QHash<QString, PixorooHeading> &headingColumns,
                                                   const std::optional<QStringList> &sharedStrings)
{
    std::array<QString, pixorooHeadingCount> values;
    for (const XLSXWorksheetCell &cell : row.cells) {
        const auto found = headingColumns.constFind(cell.column);
        if (found != headingColumns.constEnd())
            values[size_t(*found)] = cellText(cell, sharedStrings);
    }
    return values;
}

bool isTotalsRow(const std::array<QString, pixorooHeadingCount> &values)
{
    if (isTotals(values[size_t(PixorooHeading::salonName)]) || isTotals(values[size_t(PixorooHeading::imageName)]))
        return true;
    for (const QString &value : values) {
        if (!TextServices::trimmed(value).isEmpty())
            return isTotals(value);
    }
    return false;
}

namespace {

// Takes a worksheet's rows in stored order: looks for the header row, then sorts every row after
// it into read, ignored and kept, stopping once more rows are read than `rowLimit`.
class SourceRowCollector
{
public:
    SourceRowCollector(const std::optional<QStringList> &sharedStrings,
                       const std::optional<QString> &worksheetName, qint64 rowLimit)
        : m_sharedStrings(sharedStrings), m_rowLimit(rowLimit)
    {
        m_reading.worksheetName = worksheetName;
    }

    // False once the rows read pass the limit; the collector then takes no more rows.
    bool take(const XLSXWorksheetRow &row)
    {
        if (!m_columns) {
            m_columns = headingColumns(row, m_sharedStrings);
            return true;
        }
        ImportSourceRow source;
        source.rawValues = rowValues(row, *m_columns, m_sharedStrings);
        bool blank = true;
        for (const QString &value : source.rawValues)
            blank = blank && TextServices::trimmed(value).isEmpty();
        if (blank || isTotalsRow(source.rawValues)) {
            ++m_reading.rowsIgnored;
            return true;
        }
        if (m_reading.rowsRead >= m_rowLimit) {
            m_passedRowLimit = true;
            return false;
        }
        ++m_reading.rowsRead;
        if (TextServices::trimmed(source.value(PixorooHeading::patronage)).isEmpty()
            || TextServices::trimmed(source.value(PixorooHeading::salonName)).isEmpty()
            || TextServices::trimmed(source.value(PixorooHeading::imageName)).isEmpty()) {
            ++m_reading.rowsIgnored;
            return true;
        }
        source.id = QUuid::createUuid();
        source.rowNumber = quint64(row.number);
        m_reading.rows.append(std::move(source));
        return true;
    }

    bool hasHeaderRow() const { return m_columns.has_value(); }
    bool passedRowLimit() const { return m_passedRowLimit; }
    FIAPPixorooWorkbookReading takeReading() { return std::move(m_reading); }

private:
    const std::optional<QStringList> &m_sharedStrings;
    const qint64 m_rowLimit;
    std::optional<QHash<QString, PixorooHeading>> m_columns;
    FIAPPixorooWorkbookReading m_reading;
    bool m_passedRowLimit = false;
};

} // namespace

std::optional<FIAPPixorooWorkbookReading> sourceRows(const XLSXWorksheet &worksheet,
                                                     const std::optional<QStringList> &sharedStrings,
                                                     const std::optional<QString> &worksheetName)
{
    // The worksheet is already held whole, so no row bound applies here.
    SourceRowCollector collector(sharedStrings, worksheetName, std::numeric_limits<qint64>::max());
    for (const XLSXWorksheetRow &row : worksheet.rows)
        collector.take(row);
    if (!collector.hasHeaderRow())
        return std::nullopt;
    return collector.takeReading();
}

std::optional<FIAPPixorooWorkbookReading> readWorkbook(const XLSXWorkbookReader &reader,
                                                      FIAPPixorooWorkbookReadFailure *failure)
{
    XLSXReaderError error;
    std::optional<QStringList> sharedStrings;
    if (!reader.readSharedStrings(&sharedStrings, &error))
        return fail(failure, error);
    for (const QString &workbookPath : reader.workbookPaths()) {
        const auto worksheets = reader.worksheets(workbookPath, &error);
        if (!worksheets)
            return fail(failure, error);
        for (const XLSXWorksheetReference &reference : *worksheets) {
            // Each worksheet is read as a stream of rows: a sheet without the headings costs the
            // time to pass over it, never the memory to hold it.
            SourceRowCollector collector(sharedStrings, reference.name, ImportLimits::maximumRowCount);
            qint64 rowsSeen = 0;
            const bool read = reader.readWorksheetRows(
                reference.partPath,
                [&collector, &rowsSeen](XLSXWorksheetRow &&row) {
                    if (++rowsSeen % 256 == 0)
                        BusyIndicator::pulse();
                    return collector.take(row);
                },
                &error);
            if (!read)
                return fail(failure, error);
            if (collector.passedRowLimit())
                return fail(failure, FIAPPixorooImportError::tooManyRows);
            if (collector.hasHeaderRow())
                return collector.takeReading();
        }
    }
    return fail(failure, FIAPPixorooImportError::pixorooHeadingsNotFound);
}

std::optional<FIAPPixorooWorkbookReading> readWorkbook(const QString &path, FIAPPixorooWorkbookReadFailure *failure)
{
    XLSXReaderError error;
    const auto reader = XLSXWorkbookReader::open(path, &error);
    if (!reader) {
        // A ZIP package that opens but holds no workbook part has no headings to offer; anything
        // that is no readable package at all is not an .xlsx file.
        ZipError zipError;
        const bool isPackage = ZipArchive::openForReading(path, &zipError) != nullptr;
        return fail(failure, isPackage ? FIAPPixorooImportError::pixorooHeadingsNotFound
                                       : FIAPPixorooImportError::unreadableWorkbook);
    }
    return readWorkbook(*reader, failure);
}

} // namespace FIAPPixorooImport
