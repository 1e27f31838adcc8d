#pragma once

// Making the rows of a patched worksheet tall enough for the texts written into them. The
// workbook's styles part says which cell formats wrap their text and in which font; the worksheet
// says how wide its columns are and which cells are merged. Rows are changed only by their
// opening tags' height attributes, at the level of the XML text like the cell patching itself.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <utility>

#include "formats/CellTextMeasure.h"
#include "formats/WorksheetCellPatching.h"

// What a workbook's styles part says about the texts of its cell formats.
class WorkbookTextStyles
{
public:
    struct Format {
        CellTextFont font;
        bool wraps = false;
    };

    // Formats that do not wrap, in the default font.
    WorkbookTextStyles() = default;
    // From the text of a styles part ("xl/styles.xml"); a part that cannot be read gives the
    // default-constructed styles.
    static WorkbookTextStyles fromStylesPart(const QByteArray &part);

    // The workbook's default font, whose digit width is the unit of column widths.
    const CellTextFont &normalFont() const { return m_normalFont; }
    // The cell format at the index (a cell's s attribute); an index the part lacks is the first
    // format, or a format that does not wrap when there is none.
    Format format(qsizetype index) const;

private:
    CellTextFont m_normalFont;
    QList<Format> m_formats;
};

namespace WorksheetRowFitting {

// A cell reference such as "B30" as (column, row), both counted from 1; none when it is not one.
std::optional<std::pair<qint64, qint64>> cellPosition(QStringView reference);

// The widths in character units that the texts of a sheet's cells have to wrap in.
class CellWidths
{
public:
    // `columnWidths` from column A on; columns beyond them are `defaultWidth` wide. `merges` are
    // ranges such as "B30:G30".
    CellWidths(QList<double> columnWidths, const QStringList &merges, double defaultWidth = 8.43);
    // From a worksheet text: its column widths, default column width and merged ranges.
    static CellWidths fromWorksheet(const QString &worksheet);

    // The width of the cell at (column, row), or of the range merged across columns of one row
    // that it starts; none for a cell that another cell's range covers or that belongs to a range
    // merged across rows.
    std::optional<double> width(qint64 column, qint64 row) const;

private:
    struct Span {
        qint64 firstColumn, lastColumn, firstRow, lastRow;
    };
    double columnWidth(qint64 column) const;

    QList<double> m_columnWidths;
    double m_defaultWidth;
    QList<Span> m_spans;
};

// Cuts the texts written into the wrapping cells of a worksheet to what a row of the tallest height
// spreadsheet programs accept shows of them (CellTextMeasure::textWithinTallestRow()), in the
// widths of their columns or of the ranges merged across columns that they start: a text that
// needs a taller row would print over the rows beside it.
class CellTextFitting
{
public:
    // `styles` must outlive the fitting.
    CellTextFitting(const QString &worksheet, const WorkbookTextStyles &styles);
    ~CellTextFitting();

    // `text` as the cell at `reference`, of the cell format `style`, shows it: cut to end in "…"
    // when the format wraps and the text needs more lines than the tallest row holds; as it is in a
    // cell that does not wrap, that another cell's range covers, or that belongs to a range merged
    // across rows.
    QString shown(const QString &reference, int style, const QString &text) const;
    // The same in the cell format that the worksheet gives the cell; as it is for a cell the
    // worksheet does not hold.
    QString shown(const QString &reference, const QString &text) const;

private:
    QString m_worksheet;
    const WorkbookTextStyles &m_styles;
    CellWidths m_widths;
    mutable std::unique_ptr<CellTextMeasure> m_measure;
};

// The worksheet text in which each row that received a wrapping text is at least as tall as its
// texts need (CellTextMeasure) in the widths of their columns, or of the ranges merged across
// columns that they start. Texts in cells that do not wrap, that belong to ranges merged across
// rows or that fit on one line change nothing; a row already tall enough keeps its height.
QString holdingTexts(const QString &worksheet, const QList<WorksheetCellPatching::WrittenText> &texts,
                     const WorkbookTextStyles &styles);

// The worksheet text in which each row named in `heights` (row number to points) whose stored
// height is lower gets that height as its custom height; every other byte stays as it was.
QString raisingRowHeights(const QString &worksheet, const QMap<qint64, double> &heights);

} // namespace WorksheetRowFitting
