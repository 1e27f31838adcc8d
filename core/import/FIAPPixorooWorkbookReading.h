#pragma once

// Reading a Pixoroo/FIAP workbook into source rows. The first worksheet (of the first workbook
// of the package that has one) with a header row holding the nine required headings is read;
// everything below that row is data. Nothing is written and nothing is kept open.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "formats/XLSXReaderError.h"
#include "formats/XLSXWorkbookReader.h"
#include "import/FIAPPixorooImportError.h"
#include "import/ImportSourceRow.h"

struct FIAPPixorooWorkbookReading {
    // The name under which the workbook lists the worksheet read; none when it gives none.
    std::optional<QString> worksheetName;
    // Data rows that were neither blank nor totals rows.
    qint64 rowsRead = 0;
    // Blank rows, totals rows, and rows read whose Patronage, SalonName or ImageName is blank.
    qint64 rowsIgnored = 0;
    QList<ImportSourceRow> rows;
};

// A failed read: one of the import's own errors, or a failure of the workbook reader (a part
// that cannot be read or parsed), passed on as it came.
struct FIAPPixorooWorkbookReadFailure {
    std::optional<FIAPPixorooImportError> importError;
    XLSXReaderError readerError;

    QString description() const;
};

// The texts of a workbook's cells as the import reads them, over its shared-string table. The
// table's texts are cleaned of NUL and U+FEFF once, and a cell that names one holds that text, not
// a copy; what the reading asks of a text (a heading? blank? TOTALS?) is worked out once for each
// item of the table, so that a long text named by every cell costs its length once, not once per
// cell.
class PixorooCellTexts
{
public:
    explicit PixorooCellTexts(std::optional<QStringList> sharedStrings);

    // A cell's text: its shared string (none for an index outside the table, so a salon never
    // reads as the index's digits), else its inline string, else its stored value, else "". NUL and
    // U+FEFF are dropped from it. `sharedIndex`, when given, is set to the item of the table the
    // text is, or -1.
    QString text(const XLSXWorksheetCell &cell, qsizetype *sharedIndex = nullptr) const;

    // The heading a text is once trimmed, when it is one of the nine (letter case counting).
    std::optional<PixorooHeading> heading(const QString &text, qsizetype sharedIndex) const;
    // Whether a text is empty once trimmed.
    bool isBlank(const QString &text, qsizetype sharedIndex) const;
    // Whether a text, trimmed, is "TOTALS" in any letter case (compared in the current locale).
    bool isTotals(const QString &text, qsizetype sharedIndex) const;

private:
    struct Facts {
        bool known = false;
        bool blank = false;
        bool totals = false;
        qint8 heading = -1;
    };
    const Facts &facts(qsizetype sharedIndex) const;

    std::optional<QStringList> m_table;
    mutable QList<Facts> m_facts;
};

namespace FIAPPixorooImport {

// Reads the workbook file at path, with the reader's bounds of ImportLimits. A file that is no ZIP
// package is refused with unreadableWorkbook, a package without a workbook part with
// pixorooHeadingsNotFound, and one that a bound refuses (too large, too many entries) with the
// reader's description of the bound. Worksheets are read row by row, so only the rows kept are
// held, and each worksheet part once, however many sheets name it; a worksheet with more data rows
// than ImportLimits::maximumRowCount is refused with tooManyRows, and rows whose own texts pass
// ImportLimits::maximumKeptCharacters with tooMuchText.
std::optional<FIAPPixorooWorkbookReading> readWorkbook(const QString &path, FIAPPixorooWorkbookReadFailure *failure);
// The same for an opened reader, with the bounds it was given.
std::optional<FIAPPixorooWorkbookReading> readWorkbook(const XLSXWorkbookReader &reader,
                                                      FIAPPixorooWorkbookReadFailure *failure);

// The rows of one parsed worksheet below its header row; none when it has no header row.
std::optional<FIAPPixorooWorkbookReading> sourceRows(const XLSXWorksheet &worksheet,
                                                     const PixorooCellTexts &texts,
                                                     const std::optional<QString> &worksheetName);

// Column letters -> heading, when every one of the nine headings stands in the row (trimmed,
// letter case counting); none otherwise. A column met twice keeps its later heading.
std::optional<QHash<QString, PixorooHeading>> headingColumns(const XLSXWorksheetRow &row,
                                                             const PixorooCellTexts &texts);

// The row's texts under the nine headings ("" for a missing cell; a later cell of a heading wins).
// `sharedIndexes`, when given, receives the table item of each value, or -1.
std::array<QString, pixorooHeadingCount>
rowValues(const XLSXWorksheetRow &row, const QHash<QString, PixorooHeading> &headingColumns,
          const PixorooCellTexts &texts, std::array<qsizetype, pixorooHeadingCount> *sharedIndexes = nullptr);

// True when SalonName, ImageName or the first non-blank value in heading order, trimmed, is
// "TOTALS" in any letter case (compared in the current locale).
bool isTotalsRow(const std::array<QString, pixorooHeadingCount> &values);

} // namespace FIAPPixorooImport
