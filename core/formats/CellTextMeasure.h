#pragma once

// How tall a worksheet row must be for a wrapped cell text to show whole. Spreadsheet programs
// keep a row's stored height (LibreOffice does not grow a row with a custom height when it opens
// a workbook), and text that does not fit spills over the rows above and below when printed, so
// a writer has to give such rows their height itself.
//
// Texts are measured with Qt's font metrics in the font that the cell's style names, as the
// font system resolves it here (a missing font is replaced as a spreadsheet program on this
// machine would replace it). Column widths count the digit width of the workbook's default font,
// measured the same way, so a text and its column scale together wherever the fonts differ. The
// measure leans to the generous side: a text is taken a little wider and a cell a little narrower
// than measured, and a line as tall as the tallest line spreadsheet programs give the font, so a
// row may hold a spare line of space but never too few lines. Needs a QGuiApplication.

#include <QHash>
#include <QString>
#include <memory>

struct CellTextFont {
    QString family = QStringLiteral("Calibri");
    double pointSize = 11;
    bool bold = false;

    friend bool operator==(const CellTextFont &, const CellTextFont &) = default;
};

class CellTextMeasure
{
public:
    // `normalFont` is the workbook's default font, whose digit width is the unit of column widths.
    explicit CellTextMeasure(CellTextFont normalFont = CellTextFont());
    ~CellTextMeasure();
    CellTextMeasure(const CellTextMeasure &) = delete;
    CellTextMeasure &operator=(const CellTextMeasure &) = delete;

    // The width in points of columns `characters` wide in all.
    double columnWidth(double characters) const;
    // The number of lines that `text` takes in `font` when it wraps inside cells `characters`
    // wide: at least 1; line breaks in the text start new lines.
    int wrappedLineCount(const QString &text, const CellTextFont &font, double characters) const;
    // The tallest row spreadsheet programs accept, in points.
    static constexpr double maximumRowHeight = 409;

    // The height in points of a line of `text` in `font`: the font's line, or the taller line of a
    // typeface that draws the characters the font lacks, which spreadsheet programs draw them in.
    double lineHeight(const CellTextFont &font, const QString &text = QString()) const;
    // The row height in points that shows `lines` lines of `text` in `font`, at most
    // maximumRowHeight: the lines beyond it are hidden rather than the row refused.
    double rowHeight(int lines, const CellTextFont &font, const QString &text = QString()) const;
    // The row height in points that shows `text` whole, wrapped as wrappedLineCount() says.
    double wrappedTextHeight(const QString &text, const CellTextFont &font, double characters) const;

    // The most lines of `text` in `font` that a row of maximumRowHeight shows (at least 1).
    int maximumLineCount(const CellTextFont &font, const QString &text = QString()) const;
    // `text` as far as a row of maximumRowHeight shows it when it wraps inside cells `characters`
    // wide: the text itself when it fits; otherwise cut at a character boundary, without the
    // white space before the cut, to end in "…" within maximumLineCount() lines of the text. Spreadsheet
    // programs draw the lines of a wrapped text that its row cannot hold over the rows beside it.
    QString textWithinTallestRow(const QString &text, const CellTextFont &font, double characters) const;

private:
    struct Metrics;
    Metrics &metrics(const CellTextFont &font) const;

    CellTextFont m_normalFont;
    mutable QHash<QString, std::shared_ptr<Metrics>> m_metrics;
    double m_digitWidth = 0;
};
