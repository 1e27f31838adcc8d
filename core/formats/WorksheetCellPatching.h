#pragma once

// Filling in cells of an existing worksheet part at the level of its XML text, without parsing
// it: a cell element is located by its reference and replaced by a new element; everything
// outside the replaced element stays byte for byte as it was. A missing row or cell is never
// created.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace WorksheetCellPatching {

// Position of a cell element in a worksheet text: [start, end).
struct CellRange {
    qsizetype start = 0;
    qsizetype end = 0;
};

// A text written into a cell: its reference, the cell's style index (its s attribute; 0 when it
// has none) and the text as the cell shows it (trimmed, as XmlText::cellTextAsShown() gives it).
struct WrittenText {
    QString reference;
    int style = 0;
    QString text;
};

// Builds the new cell element from the old element's opening tag and the whole old element.
using CellBuilder = std::function<QString(const QString &openingTag, const QString &oldCell)>;

// The cell element whose r attribute is exactly the reference, searching from `from`; none when
// the reference or the element's boundaries cannot be found.
std::optional<CellRange> cellRange(const QString &reference, const QString &text, qsizetype from = 0);

// The style index of the cell element whose r attribute is exactly the reference (its s attribute;
// 0 when it has none); none when the cell cannot be found.
std::optional<int> cellStyle(const QString &reference, const QString &text);

// Replaces the cell element by what the builder makes of it. Throws WorksheetPatchError naming the
// reference when the cell cannot be located, leaving the text unchanged.
void replaceCell(const QString &reference, QString &text, const CellBuilder &build);
// The same with the formula-keeping text cell as builder.
void replaceCellKeepingFormula(const QString &reference, QString &text, const QString &value);

// The cell builders.
QString inlineStringCell(const QString &openingTag, const QString &text);
QString numberCell(const QString &openingTag, const QString &value);
QString formulaStringCell(const QString &openingTag, const QString &cell, const QString &text);

// The opening tag unclosed, with its t attribute removed and, when a type is given, a new one.
QString openingTag(const QString &tag, const std::optional<QString> &type);
// The old cell's "<f ...>...</f>" element, or none (a self-closing formula is not kept).
std::optional<QString> formulaElement(const QString &cell);
// "&" first, then "<", ">", the double quotation mark and the apostrophe.
QString escapedXML(const QString &text);

// Applies many cell replacements to one worksheet text. Replacements that come in document order
// (rows ascending) are appended to the output in one pass instead of rewriting the whole text for
// each cell; a replacement out of order falls back to a search of the whole text. The result is
// the same as replacing the cells one by one.
class WorksheetPatcher
{
public:
    // What a cell shows of a text written into it: given the cell's reference, its style index
    // and the text (trimmed, as XmlText::cellTextAsShown() gives it), the text to write.
    using TextFitting = std::function<QString(const QString &reference, int style, const QString &text)>;

    explicit WorksheetPatcher(QString text);

    // The texts written from now on are cut as `fitting` says; without one they are written whole.
    void setTextFitting(TextFitting fitting) { m_fitting = std::move(fitting); }

    void replaceCell(const QString &reference, const CellBuilder &build);
    void replaceCellWithText(const QString &reference, const QString &text);
    void replaceCellWithNumber(const QString &reference, const QString &value);
    void replaceCellKeepingFormula(const QString &reference, const QString &text);
    // Notes a text that the cell at `reference` shows without being written, as its formula
    // computes it, so that it counts among the written texts for the row's height; the caller gives
    // it as the cell will show it. The cell is left as it is; a cell that is not there notes nothing.
    void noteShownText(const QString &reference, const QString &text);

    // The texts written (as the text fitting cut them) or noted so far, in order.
    const QList<WrittenText> &writtenTexts() const { return m_written; }

    // The patched text; the patcher is empty afterwards.
    QString finish();

private:
    void flush();
    // Notes the text written into the cell and returns it as the cell shows it.
    QString noteText(const QString &reference, const QString &openingTag, const QString &text);

    QString m_source;
    QString m_output;
    qsizetype m_cursor = 0; // everything of m_source before this is already in m_output
    QList<WrittenText> m_written;
    TextFitting m_fitting;
};

} // namespace WorksheetCellPatching
