/*
 * Turns a workbook package into source rows. readWorkbook opens the package with the import's
 * bounds and reads the shared-string table once into a PixorooCellTexts. It then streams each
 * distinct worksheet part, row by row, into a fresh SourceRowCollector and stops at the first part
 * that yields a header row. Inside a worksheet, rows are tried as header rows until one holds all
 * nine headings; every later row is split by rowValues and sorted into ignored or kept.
 * PixorooCellTexts caches, per shared-string item, whether it is blank, TOTALS or a heading. Any
 * failure goes through the optional failure pointer, and the reading is then none.
 */
#include "import/FIAPPixorooWorkbookReading.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>

#include "import/ImportLimits.h"
#include "platform/BusyIndicator.h"
#include "platform/TextServices.h"
#include "platform/TextUnits.h"

// The import's own error wins; readerError is described only when importError is none.
QString FIAPPixorooWorkbookReadFailure::description() const
{
    return importError ? errorDescription(*importError) : readerError.description();
}

namespace {

// Both overloads fill the failure only when the caller passed one, and clear the other kind so
// description() reads the right one. Each returns none, so a caller can return the call directly.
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
    // An empty text, or a lone "+" or "-", leaves no digit and is refused. "-3" passes here and is
    // refused later by the range test in text().
    if (start >= text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        // Only ASCII digits count, so any other character, including a decimal point or a space,
        // makes the text no index.
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

bool isTotalsText(const QString &value)
{
    const QString trimmed = TextServices::trimmed(value);
    return !trimmed.isEmpty() && TextServices::localizedCaseInsensitiveCompare(trimmed, QStringLiteral("TOTALS")) == 0;
}

bool isBlankText(const QString &text)
{
    return QStringView(text).trimmed().isEmpty();
}

std::optional<PixorooHeading> headingOf(const QString &text)
{
    // Headings are matched exactly after trimming, so "salonname" is no heading. The position in
    // pixorooRequiredHeadings becomes the PixorooHeading value.
    const qsizetype index = pixorooRequiredHeadings().indexOf(QStringView(text).trimmed());
    return index >= 0 ? std::optional<PixorooHeading>(PixorooHeading(index)) : std::nullopt;
}

} // namespace

PixorooCellTexts::PixorooCellTexts(std::optional<QStringList> sharedStrings)
    : m_table(std::move(sharedStrings))
{
    // Without a table, m_facts stays empty. facts() is then never reached, because text() reports
    // index -1 for every cell.
    if (!m_table)
        return;
    for (QString &text : *m_table) {
        // Only texts holding NUL or U+FEFF are rewritten; all others are left as read.
        if (text.contains(QChar(0)) || text.contains(QChar(0xFEFF)))
            text = TextUnits::withoutStrayInvisibles(text);
    }
    // One Facts per table item, each unknown until first asked.
    m_facts.resize(m_table->size());
}

QString PixorooCellTexts::text(const XLSXWorksheetCell &cell, qsizetype *sharedIndex) const
{
    if (sharedIndex)
        *sharedIndex = -1;
    // A cell typed "s" with a digit-only value is an index into the table. For example, "12" with
    // a 10-item table reads as "" with index -1, never as the text "12".
    if (cell.type == u"s" && cell.value && isDecimalInteger(*cell.value)) {
        if (!m_table)
            return QString();
        bool ok = false;
        const qint64 index = cell.value->toLongLong(&ok);
        // toLongLong fails on a value too large for qint64, so such an index also reads as "".
        if (!ok || index < 0 || index >= m_table->size())
            return QString();
        if (sharedIndex)
            *sharedIndex = qsizetype(index);
        return m_table->at(qsizetype(index));
    }
    // With a table present, a non-shared stored value wins over an inline string; without a table,
    // the inline string comes first. An "s" cell whose value is not digits also lands here.
    if (m_table && cell.value)
        return TextUnits::withoutStrayInvisibles(*cell.value);
    if (cell.inlineString)
        return TextUnits::withoutStrayInvisibles(*cell.inlineString);
    return TextUnits::withoutStrayInvisibles(cell.value.value_or(QString()));
}

const PixorooCellTexts::Facts &PixorooCellTexts::facts(qsizetype sharedIndex) const
{
    // m_facts is mutable so this const lookup can fill the cache. The index must be one that
    // text() reported, which is always inside the table.
    Facts &facts = m_facts[sharedIndex];
    if (!facts.known) {
        const QString &text = m_table->at(sharedIndex);
        facts.known = true;
        facts.blank = isBlankText(text);
        facts.totals = isTotalsText(text);
        const auto heading = headingOf(text);
        facts.heading = heading ? qint8(*heading) : qint8(-1);
    }
    return facts;
}

std::optional<PixorooHeading> PixorooCellTexts::heading(const QString &text, qsizetype sharedIndex) const
{
    // A negative index means the text is no table item, so it is tested afresh on every call.
    if (sharedIndex < 0)
        return headingOf(text);
    const qint8 heading = facts(sharedIndex).heading;
    return heading >= 0 ? std::optional<PixorooHeading>(PixorooHeading(heading)) : std::nullopt;
}

bool PixorooCellTexts::isBlank(const QString &text, qsizetype sharedIndex) const
{
    return sharedIndex < 0 ? isBlankText(text) : facts(sharedIndex).blank;
}

bool PixorooCellTexts::isTotals(const QString &text, qsizetype sharedIndex) const
{
    return sharedIndex < 0 ? isTotalsText(text) : facts(sharedIndex).totals;
}

namespace FIAPPixorooImport {

std::optional<QHash<QString, PixorooHeading>> headingColumns(const XLSXWorksheetRow &row,
                                                             const PixorooCellTexts &texts)
{
    QHash<QString, PixorooHeading> columns;
    for (const XLSXWorksheetCell &cell : row.cells) {
        qsizetype sharedIndex = -1;
        const QString text = texts.text(cell, &sharedIndex);
        if (const auto heading = texts.heading(text, sharedIndex))
            columns.insert(cell.column, *heading);
    }
    // Each heading must appear at least once. A heading standing in two columns keeps both columns
    // mapped, and rowValues then lets the later cell win.
    std::array<bool, pixorooHeadingCount> present{};
    for (PixorooHeading heading : std::as_const(columns))
        present[size_t(heading)] = true;
    if (std::find(present.begin(), present.end(), false) != present.end())
        return std::nullopt;
    return columns;
}

std::array<QString, pixorooHeadingCount> rowValues(const XLSXWorksheetRow &row,
                                                   const QHash<QString, PixorooHeading> &headingColumns,
                                                   const PixorooCellTexts &texts,
                                                   std::array<qsizetype, pixorooHeadingCount> *sharedIndexes)
{
    std::array<QString, pixorooHeadingCount> values;
    // Slots start at -1, so headings with no cell in this row report no table item to match their
    // "" value.
    if (sharedIndexes)
        sharedIndexes->fill(-1);
    for (const XLSXWorksheetCell &cell : row.cells) {
        const auto found = headingColumns.constFind(cell.column);
        // Cells in columns under no heading are skipped.
        if (found == headingColumns.constEnd())
            continue;
        qsizetype sharedIndex = -1;
        values[size_t(*found)] = texts.text(cell, &sharedIndex);
        if (sharedIndexes)
            (*sharedIndexes)[size_t(*found)] = sharedIndex;
    }
    return values;
}

namespace {

// The totals test over a row's values, asking the texts what it needs to know of each.
bool isTotalsRow(const std::array<QString, pixorooHeadingCount> &values,
                 const std::function<bool(size_t)> &isBlank, const std::function<bool(size_t)> &isTotals)
{
    // SalonName or ImageName reading TOTALS marks the row whatever else it holds. Otherwise only
    // the first non-blank value in heading order decides: if the first two slots are blank and the
    // third is " totals ", the row is a totals row.
    if (isTotals(size_t(PixorooHeading::salonName)) || isTotals(size_t(PixorooHeading::imageName)))
        return true;
    for (size_t index = 0; index < values.size(); ++index) {
        if (!isBlank(index))
            return isTotals(index);
    }
    // A row with every value blank is not a totals row.
    return false;
}

} // namespace

bool isTotalsRow(const std::array<QString, pixorooHeadingCount> &values)
{
    // This public form tests each value's text directly, without the shared-string cache.
    return isTotalsRow(
        values, [&](size_t index) { return isBlankText(values[index]); },
        [&](size_t index) { return isTotalsText(values[index]); });
}

namespace {

// Takes a worksheet's rows in stored order: looks for the header row, then sorts every row after
// it into read, ignored and kept, stopping once more rows are read than `rowLimit`, or once the
// kept rows' own texts (those that are not shared strings) pass `characterLimit`.
class SourceRowCollector
{
public:
    SourceRowCollector(const PixorooCellTexts &texts, const std::optional<QString> &worksheetName,
                       qint64 rowLimit, qint64 characterLimit)
        : m_texts(texts), m_rowLimit(rowLimit), m_characterLimit(characterLimit)
    {
        m_reading.worksheetName = worksheetName;
    }

    // False once a bound is passed; the collector then takes no more rows.
    bool take(const XLSXWorksheetRow &row)
    {
        // Until a header row is found, each row is tried as one; rows above it are neither counted
        // nor kept.
        if (!m_columns) {
            m_columns = headingColumns(row, m_texts);
            return true;
        }
        ImportSourceRow source;
        std::array<qsizetype, pixorooHeadingCount> sharedIndexes;
        source.rawValues = rowValues(row, *m_columns, m_texts, &sharedIndexes);
        const auto isBlank = [&](size_t index) {
            return m_texts.isBlank(source.rawValues[index], sharedIndexes[index]);
        };
        const auto isTotals = [&](size_t index) {
            return m_texts.isTotals(source.rawValues[index], sharedIndexes[index]);
        };
        bool blank = true;
        for (size_t index = 0; blank && index < source.rawValues.size(); ++index)
            blank = isBlank(index);
        // Blank and totals rows count as ignored before the row limit is checked, so they never
        // use up the limit.
        if (blank || isTotalsRow(source.rawValues, isBlank, isTotals)) {
            ++m_reading.rowsIgnored;
            return true;
        }
        // The check comes before the count, so exactly rowLimit rows may be read: with a limit of
        // 2, the third row that is neither blank nor totals stops the read.
        if (m_reading.rowsRead >= m_rowLimit) {
            m_passedBound = FIAPPixorooImportError::tooManyRows;
            return false;
        }
        ++m_reading.rowsRead;
        // A row missing Patronage, SalonName or ImageName counts as both read and ignored, and
        // adds nothing to the text total.
        if (isBlank(size_t(PixorooHeading::patronage)) || isBlank(size_t(PixorooHeading::salonName)) ||
            isBlank(size_t(PixorooHeading::imageName))) {
            ++m_reading.rowsIgnored;
            return true;
        }
        // Shared-string texts are left out of the total, since the table holds each one once
        // however many cells name it.
        for (size_t index = 0; index < source.rawValues.size(); ++index) {
            if (sharedIndexes[index] < 0)
                m_keptCharacters += TextUnits::codePointCount(source.rawValues[index]);
        }
        // Only a strict excess stops the read, and the row that causes it is not kept.
        if (m_keptCharacters > m_characterLimit) {
            m_passedBound = FIAPPixorooImportError::tooMuchText;
            return false;
        }
        // Each kept row gets a fresh random id and keeps its worksheet row number.
        source.id = QUuid::createUuid();
        source.rowNumber = quint64(row.number);
        m_reading.rows.append(std::move(source));
        return true;
    }

    bool hasHeaderRow() const { return m_columns.has_value(); }
    // The bound the rows passed, if any.
    std::optional<FIAPPixorooImportError> passedBound() const { return m_passedBound; }
    // The reading is moved out, which leaves the collector's own empty; take it once.
    FIAPPixorooWorkbookReading takeReading() { return std::move(m_reading); }

private:
    const PixorooCellTexts &m_texts;
    const qint64 m_rowLimit;
    const qint64 m_characterLimit;
    std::optional<QHash<QString, PixorooHeading>> m_columns;
    FIAPPixorooWorkbookReading m_reading;
    qint64 m_keptCharacters = 0;
    std::optional<FIAPPixorooImportError> m_passedBound;
};

} // namespace

std::optional<FIAPPixorooWorkbookReading> sourceRows(const XLSXWorksheet &worksheet,
                                                     const PixorooCellTexts &texts,
                                                     const std::optional<QString> &worksheetName)
{
    // The worksheet is already held whole, so no bound applies here.
    SourceRowCollector collector(texts, worksheetName, std::numeric_limits<qint64>::max(),
                                 std::numeric_limits<qint64>::max());
    // take's result is ignored: with both bounds at the maximum, it never returns false.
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
    // The shared strings are read once, before any worksheet, and serve every sheet of every
    // workbook.
    if (!reader.readSharedStrings(&sharedStrings, &error))
        return fail(failure, error);
    const PixorooCellTexts texts(std::move(sharedStrings));
    // A worksheet part read once without a header row gives none when it is listed again, under
    // any name: it is read once.
    QSet<QString> partsRead;
    for (const QString &workbookPath : reader.workbookPaths()) {
        const auto worksheets = reader.worksheets(workbookPath, &error);
        if (!worksheets)
            return fail(failure, error);
        for (const XLSXWorksheetReference &reference : *worksheets) {
            // A part named again, by any sheet of any workbook, is skipped.
            if (partsRead.contains(reference.partPath))
                continue;
            partsRead.insert(reference.partPath);
            // Each worksheet is read as a stream of rows: a sheet without the headings costs the
            // time to pass over it, never the memory to hold it.
            SourceRowCollector collector(texts, reference.name, ImportLimits::maximumRowCount,
                                         ImportLimits::maximumKeptCharacters);
            qint64 rowsSeen = 0;
            const bool read = reader.readWorksheetRows(
                reference.partPath,
                [&collector, &rowsSeen](XLSXWorksheetRow &&row) {
                    // Pulses once every 256 rows, for example at rows 256 and 512.
                    if (++rowsSeen % 256 == 0)
                        BusyIndicator::pulse();
                    return collector.take(row);
                },
                &error);
            if (!read)
                return fail(failure, error);
            // A bound passed in any sheet ends the whole read, even when later sheets remain.
            if (const auto bound = collector.passedBound())
                return fail(failure, *bound);
            // The first worksheet with a header row wins, and no later sheet or workbook is read.
            if (collector.hasHeaderRow())
                return collector.takeReading();
        }
    }
    // Reached only when no worksheet part held a header row, including when no worksheet is listed
    // at all.
    return fail(failure, FIAPPixorooImportError::pixorooHeadingsNotFound);
}

std::optional<FIAPPixorooWorkbookReading> readWorkbook(const QString &path, FIAPPixorooWorkbookReadFailure *failure)
{
    XLSXReaderError error;
    const auto reader = XLSXWorkbookReader::open(path, &error);
    if (!reader) {
        // Anything that is no readable package at all is not an .xlsx file; a package that holds
        // no workbook part has no headings to offer. A package refused by a bound, or whose
        // relationships cannot be read, says why.
        if (error.kind() == XLSXReaderError::Kind::notAPackage)
            return fail(failure, FIAPPixorooImportError::unreadableWorkbook);
        if (error.kind() == XLSXReaderError::Kind::noWorkbookPart)
            return fail(failure, FIAPPixorooImportError::pixorooHeadingsNotFound);
        return fail(failure, error);
    }
    // The bounds are set before any part is read, so they cover the shared strings and every
    // worksheet.
    reader->setInflatedByteLimit(ImportLimits::workbookMaximumUnpackedBytes);
    reader->setTextLimits(ImportLimits::workbookTextLimits());
    reader->setCountLimits(ImportLimits::workbookCountLimits());
    return readWorkbook(*reader, failure);
}

} // namespace FIAPPixorooImport
