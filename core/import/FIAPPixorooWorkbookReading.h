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

namespace FIAPPixorooImport {

// Reads the workbook file at path. Worksheets are read row by row, so only the rows kept are held;
// a worksheet with more data rows than ImportLimits::maximumRowCount is refused with tooManyRows,
// and the reader's bound on inflated bytes ends the reading of a workbook that unpacks to more.
std::optional<FIAPPixorooWorkbookReading> readWorkbook(const QString &path, FIAPPixorooWorkbookReadFailure *failure);
// The same for an opened reader.
std::optional<FIAPPixorooWorkbookReading> readWorkbook(const XLSXWorkbookReader &reader,
                                                      FIAPPixorooWorkbookReadFailure *failure);

// The rows of one parsed worksheet below its header row; none when it has no header row.
std::optional<FIAPPixorooWorkbookReading> sourceRows(const XLSXWorksheet &worksheet,
                                                    const std::optional<QStringList> &sharedStrings,
                                                    const std::optional<QString> &worksheetName);

// Column letters -> heading, when every one of the nine headings stands in the row (trimmed,
// letter case counting); none otherwise. A column met twice keeps its later heading.
std::optional<QHash<QString, PixorooHeading>> headingColumns(const XLSXWorksheetRow &row,
                                                             const std::optional<QStringList> &sharedStrings);

// The row's texts under the nine headings ("" for a missing cell; a later cell of a heading wins).
std::array<QString, pixorooHeadingCount> rowValues(const XLSXWorksheetRow &row,
                                                   const QHash<QString, PixorooHeading> &headingColumns,
                                                   const std::optional<QStringList> &sharedStrings);

// True when SalonName, ImageName or the first non-blank value in heading order, trimmed, is
// "TOTALS" in any letter case (compared in the current locale).
bool isTotalsRow(const std::array<QString, pixorooHeadingCount> &values);

// The text of a cell: its shared string (none for an index outside the table, so a salon never
// reads as the index's digits), else its inline string, else its stored value, else "". NUL and
// U+FEFF are dropped from it.
QString cellText(const XLSXWorksheetCell &cell, const std::optional<QStringList> &sharedStrings);

} // namespace FIAPPixorooImport
