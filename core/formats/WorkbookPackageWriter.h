#pragma once

// A small SpreadsheetML writer: cells, rows and worksheets as XML text assembled by hand, and the
// fixed package parts of the GPU Crown workbook. No spreadsheet library is involved; the text is
// exactly what is written here, byte for byte.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "formats/CellTextMeasure.h"

// What a cell holds.
enum class XLSXCellKind {
    text,    // an inline string
    number,  // a signed 64-bit integer in a value element
    formula, // a formula element (no leading "="), written without a cached value
    omitted, // nothing is written; the cell still takes its column
    blank,   // an empty cell carrying only its style
};

// The look of a cell; the value is the index of the cell format in the styles part.
enum class XLSXCellStyle {
    normal = 0,
    title = 1,
    heading = 2,
    label = 3,
    field = 4,
    fieldCentered = 5,
    sectionHeading = 6,
    subtotal = 7,
    total = 8,
    wrapped = 9, // the normal look, wrapping inside its cell
};

struct XLSXCell {
    XLSXCellKind kind = XLSXCellKind::blank;
    QString content; // the text or the formula
    qint64 number = 0;
    XLSXCellStyle style = XLSXCellStyle::normal;
};

XLSXCell textCell(const QString &text, XLSXCellStyle style = XLSXCellStyle::normal);
XLSXCell numberCell(qint64 number, XLSXCellStyle style = XLSXCellStyle::normal);
XLSXCell formulaCell(const QString &formula, XLSXCellStyle style = XLSXCellStyle::normal);
XLSXCell omittedCell();
XLSXCell blankCell(XLSXCellStyle style = XLSXCellStyle::normal);

struct XLSXRow {
    qint64 index = 1;      // the 1-based row number
    QList<XLSXCell> cells; // from column A on, without gaps
    std::optional<double> height; // in points; none for the default height
};

namespace GPUCrownWorkbookGenerator {

// 1 -> "A", 26 -> "Z", 27 -> "AA", 703 -> "AAA"; below 1 the empty text.
QString columnName(qint64 number);

// Text for element content: characters that XML 1.0 forbids removed, then "&", "<" and ">"
// escaped in that order. Quotes and apostrophes stay as they are.
QString escapedText(const QString &text);
// The text of an inline string: the spreadsheet string of the text (XmlText::spreadsheetString():
// forbidden characters removed, cut to what a cell holds, a literal "_xHHHH_" kept literal), then
// escaped as escapedText() does.
QString escapedStringText(const QString &text);

// A double in its shortest exact decimal form, always with a fractional part ("24.0", "8.43").
QString decimalText(double value);

// One cell element for the given reference (such as "B21"); the empty text for an omitted cell.
QString cellXML(const XLSXCell &cell, const QString &reference);
// One row element; the k-th cell is referenced in column k.
QString rowXML(const XLSXRow &row);
// How a sheet fits the printed page: one page wide and as many pages tall as its rows need (a
// list), or one page wide and one page tall (a form).
enum class PageFit { onePageWide, onePage };

// One worksheet part: frozen rows (with a frozen pane), column widths in character units from
// column A, the rows, merged ranges such as "A1:H1", and an A4 landscape page set-up that fits the
// sheet as `fit` says.
QString worksheetXML(const QList<XLSXRow> &rows, const QList<double> &columnWidths,
                     std::optional<int> frozenRows, const QStringList &merges,
                     PageFit fit = PageFit::onePageWide);

// The font of a cell style's text and whether its text wraps, as stylesXML() defines them.
CellTextFont cellFont(XLSXCellStyle style);
bool wrapsText(XLSXCellStyle style);

// The rows, each tall enough for the texts of its wrapping cells to show whole in the column
// widths given (character units from column A; a column beyond them is 8.43 wide). A text that
// needs more lines than the tallest row holds is cut to what that row shows, ending in "…"
// (CellTextMeasure::textWithinTallestRow()). A row keeps its height when its texts fit in one line
// or in the height it has; otherwise it gets the height its tallest text needs. A cell of a range
// merged across columns of one row wraps in the width of the range; cells of ranges merged across
// rows are left alone.
QList<XLSXRow> rowsHoldingTheirTexts(QList<XLSXRow> rows, const QList<double> &columnWidths,
                                     const QStringList &merges, const CellTextMeasure &measure);

// The range that a sheet's print area covers, such as "$A$1:$G$256": from A1 to the last row
// written and the last column that a row or a column width reaches (at least A1).
QString printRange(const QList<XLSXRow> &rows, qsizetype columnWidthCount);

// The fixed parts of the package.
QByteArray contentTypesXML();
QByteArray packageRelationshipsXML();
// The core properties stamped with the current time, or with the given time.
QByteArray corePropertiesXML();
QByteArray corePropertiesXML(const QDateTime &time);
QByteArray appPropertiesXML();
// The workbook part; `printRanges` are the print ranges of the six sheets in sheet order. The two
// evidence sheets print their header row (row 16) at the top of every page.
QByteArray workbookXML(const QStringList &printRanges);
QByteArray workbookRelationshipsXML();
QByteArray stylesXML();

} // namespace GPUCrownWorkbookGenerator
