/*
 * Tests how rows are fitted to the texts written into a worksheet. WorkbookTextStyles reads each
 * cell format's font and wrap flag from the styles part. CellWidths gives the width a cell wraps
 * in, taken from the column definitions and merged ranges. raisingRowHeights writes taller heights
 * into row elements, and holdingTexts combines all three to raise rows for the written texts.
 * CellTextFitting cuts a text that would need more than CellTextMeasure::maximumRowHeight down to
 * what its row shows, ending it with an ellipsis; WorksheetPatcher takes it through setTextFitting
 * and cuts texts before writing them.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "formats/WorksheetCellPatching.h"
#include "formats/WorksheetRowFitting.h"

using namespace Qt::Literals::StringLiterals;
using namespace WorksheetRowFitting;

namespace {

// Three fonts, two cell style formats and three cell formats; wrapText="1" and wrapText="true"
// both count as wrapping, <b/> counts as bold and <b val="0"/> does not.
const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="3"><font><sz val="10"/><name val="Arial"/></font><font><b/><sz val="14"/><name val="Verdana"/></font>
<font><b val="0"/><sz val="11"/><name val="Calibri"/></font></fonts>
<cellStyleXfs count="2"><xf fontId="2"/><xf fontId="0"/></cellStyleXfs>
<cellXfs count="3"><xf fontId="0"/><xf fontId="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf fontId="2"><alignment wrapText="true" horizontal="left"/></xf></cellXfs>
</styleSheet>)";

TEST(WorksheetRowFitting, StylesNameEachFormatsFontAndWhetherItWraps)
{
    const WorkbookTextStyles read = WorkbookTextStyles::fromStylesPart(styles);
    // The normal font is Calibri 11, which is font 2 as named by the first cellStyleXfs entry, not
    // font 0.
    EXPECT_EQ(read.normalFont(), (CellTextFont{u"Calibri"_s, 11, false}));
    const struct {
        qsizetype index;
        CellTextFont font;
        bool wraps;
    } cases[] = {
        {0, {u"Arial"_s, 10, false}, false},
        {1, {u"Verdana"_s, 14, true}, true},
        {2, {u"Calibri"_s, 11, false}, true},
        // An index the part lacks is the first format.
        {7, {u"Arial"_s, 10, false}, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(read.format(c.index).font, c.font) << c.index;
        EXPECT_EQ(read.format(c.index).wraps, c.wraps) << c.index;
    }
    // A styles part that cannot be read leaves no format wrapping.
    const WorkbookTextStyles unreadable = WorkbookTextStyles::fromStylesPart("<styleSheet><fonts>");
    EXPECT_FALSE(unreadable.format(0).wraps);
    EXPECT_FALSE(unreadable.format(1).wraps);
}

TEST(WorksheetRowFitting, CellWidthsComeFromTheColumnsAndMergedRanges)
{
    // Columns 2 and 6 have no <col> element and take 10.43 with baseColWidth 10; columns 3 to 5
    // are 20.5 each, so the merged range C2:E2 gives 3 × 20.5 = 61.5 at C2 and no width at D2,
    // which it covers; A4:A5 spans rows and gives neither of its cells a width.
    const QString sheet =
        u"<worksheet><sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"15\"/><cols>"
        u"<col min=\"1\" max=\"1\" width=\"4\" customWidth=\"1\"/>"
        u"<col min=\"3\" max=\"5\" width=\"20.5\" customWidth=\"1\"/></cols><sheetData/>"
        u"<mergeCells count=\"2\"><mergeCell ref=\"C2:E2\"/><mergeCell ref=\"A4:A5\"/></mergeCells>"
        u"</worksheet>"_s;
    const CellWidths widths = CellWidths::fromWorksheet(sheet);
    const struct {
        qint64 column, row;
        std::optional<double> width;
    } cases[] = {
        {1, 1, 4},    {2, 1, 10.43},        {4, 1, 20.5},         {6, 9, 10.43},
        {3, 2, 61.5}, {4, 2, std::nullopt}, {1, 4, std::nullopt}, {1, 5, std::nullopt},
        {1, 6, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(widths.width(c.column, c.row), c.width) << c.column << ", " << c.row;

    EXPECT_EQ(CellWidths::fromWorksheet(u"<worksheet><sheetFormatPr defaultColWidth=\"12\"/></worksheet>"_s)
                  .width(3, 1),
              12);
    // With no sheetFormatPr at all, cells take 8.43; with defaultColWidth, that value is used
    // unchanged.
    EXPECT_EQ(CellWidths::fromWorksheet(u"<worksheet/>"_s).width(3, 1), 8.43);
}

TEST(WorksheetRowFitting, OnlyRowsThatAreTooLowChangeAndOnlyInTheirHeight)
{
    const QString sheet =
        u"<worksheet><sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\"/></row>"
        u"<row r=\"2\" ht=\"40\" customHeight=\"1\"><c r=\"A2\"/></row>"
        u"<row r=\"3\" customHeight=\"1\" ht=\"12.75\" x14ac:dyDescent=\"0.25\"><c r=\"A3\"/></row>"
        u"<row r=\"4\"/><row r=\"12\"><c r=\"A12\"/></row></sheetData><rowBreaks count=\"1\"><brk id=\"12\"/>"
        u"</rowBreaks></worksheet>"_s;
    // Row 1 gains ht and customHeight after its existing attributes. Row 2's height of 40 already
    // holds 33, so it stays. Row 3's old ht and customHeight are removed and new ones appended
    // after x14ac:dyDescent. Self-closing row 4 gains the attributes. The break with id 12 in
    // rowBreaks stays untouched, and row 99, which is absent, is ignored.
    const QString raised = raisingRowHeights(sheet, {{1, 33}, {2, 33}, {3, 48}, {4, 18}, {12, 33}, {99, 33}});
    EXPECT_EQ(
        raised,
        u"<worksheet><sheetData><row r=\"1\" spans=\"1:3\" ht=\"33\" customHeight=\"1\"><c r=\"A1\"/></row>"
        u"<row r=\"2\" ht=\"40\" customHeight=\"1\"><c r=\"A2\"/></row>"
        u"<row r=\"3\" x14ac:dyDescent=\"0.25\" ht=\"48\" customHeight=\"1\"><c r=\"A3\"/></row>"
        u"<row r=\"4\" ht=\"18\" customHeight=\"1\"/><row r=\"12\" ht=\"33\" customHeight=\"1\">"
        u"<c r=\"A12\"/></row></sheetData><rowBreaks count=\"1\"><brk id=\"12\"/></rowBreaks></worksheet>"_s);
    // A height the row already has leaves the text identical.
    EXPECT_EQ(raisingRowHeights(sheet, {{2, 40}}), sheet);
}

// Texts written into wrapping cells raise their rows; texts that fit, or that sit in cells that
// do not wrap, leave the worksheet as it was.
TEST(WorksheetRowFitting, RowsOfWrappedTextsGetTheHeightOfTheirLines)
{
    // Columns A and B are 30 wide; format 0 does not wrap, while formats 1 and 2 do.
    const QString sheet =
        u"<worksheet><cols><col min=\"1\" max=\"2\" width=\"30\"/></cols><sheetData>"
        u"<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/></row>"
        u"<row r=\"2\"><c r=\"A2\" s=\"0\"/><c r=\"B2\" s=\"2\"/></row></sheetData></worksheet>"_s;
    const WorkbookTextStyles read = WorkbookTextStyles::fromStylesPart(styles);
    const QString fourLines = u"one\ntwo\nthree\nfour"_s;
    // "short" fits on one line, and the four lines in A2 sit in format 0, which does not wrap, so
    // no row changes.
    EXPECT_EQ(holdingTexts(
                  sheet, {{u"A1"_s, 1, u"short"_s}, {u"B2"_s, 2, u"short"_s}, {u"A2"_s, 0, fourLines}}, read),
              sheet);

    // The test expects row 1 to take the height of B1's four lines in format 2's font; row 2 had
    // no text written and stays as it was.
    const QString fitted = holdingTexts(sheet, {{u"A1"_s, 1, u"a\nb"_s}, {u"B1"_s, 2, fourLines}}, read);
    const CellTextMeasure measure(read.normalFont());
    const double height = measure.rowHeight(4, read.format(2).font);
    EXPECT_TRUE(fitted.contains(u"<row r=\"1\" ht=\"%1\" customHeight=\"1\">"_s.arg(height)))
        << fitted.toStdString();
    EXPECT_TRUE(fitted.contains(u"<row r=\"2\"><c r=\"A2\" s=\"0\"/>"_s));
}

// A text written into a wrapping cell that needs more lines than the tallest row holds is cut to
// what that row shows, in the width the cell wraps in; every other cell keeps its text, and the
// rows the patcher raises for the texts it wrote and noted stay within the tallest row.
TEST(WorksheetRowFitting, TextsBeyondTheTallestRowAreCutToWhatTheirCellsShow)
{
    // A1 wraps (style 2), B1 does not (style 0), and C1 holds a formula in style 1; A3:C3 is
    // merged across columns and A4:A5 across rows.
    const QString sheet =
        u"<worksheet><cols><col min=\"1\" max=\"3\" width=\"30\"/></cols><sheetData>"
        u"<row r=\"1\"><c r=\"A1\" s=\"2\"/><c r=\"B1\" s=\"0\"/><c r=\"C1\" s=\"1\"><f>A1</f></c></row>"
        u"<row r=\"3\"><c r=\"A3\" s=\"2\"/><c r=\"B3\" s=\"2\"/></row>"
        u"<row r=\"4\"><c r=\"A4\" s=\"2\"/></row></sheetData>"
        u"<mergeCells count=\"2\"><mergeCell ref=\"A3:C3\"/><mergeCell ref=\"A4:A5\"/></mergeCells></worksheet>"_s;
    const WorkbookTextStyles read = WorkbookTextStyles::fromStylesPart(styles);
    const CellTextFitting fitting(sheet, read);
    // "Northern Lights Salon " is 22 characters, so the text is 22 × 400 − 1 = 8799 characters
    // once the last space is trimmed.
    const QString words = u"Northern Lights Salon "_s.repeated(400).trimmed();
    const QString ellipsis(QChar(0x2026));

    const QString narrow = fitting.shown(u"A1"_s, 2, words);
    const QString wide = fitting.shown(u"A3"_s, 2, words);
    for (const QString &cut : {narrow, wide}) {
        EXPECT_TRUE(cut.endsWith(ellipsis));
        EXPECT_TRUE(words.startsWith(cut.chopped(1)));
    }
    // A3:C3 wraps in three 30-wide columns, so it shows more than twice what A1 shows.
    EXPECT_GT(wide.size(), 2 * narrow.size()) << "a range merged across columns wraps in its width";
    // The cell's own format counts when none is given.
    EXPECT_EQ(fitting.shown(u"A1"_s, words), narrow);
    const struct {
        const char *what;
        QString reference;
        int style;
    } whole[] = {
        {"a cell that does not wrap", u"B1"_s, 0},
        {"a cell another cell's range covers", u"B3"_s, 2},
        {"a cell of a range merged across rows", u"A4"_s, 2},
        {"a cell of a format the styles lack", u"A1"_s, 9},
    };
    // Each of these cases gets the text back whole, without an ellipsis.
    for (const auto &w : whole)
        EXPECT_EQ(fitting.shown(w.reference, w.style, words), words) << w.what;
    EXPECT_EQ(fitting.shown(u"A1"_s, 2, u"Short"_s), u"Short"_s);
    EXPECT_EQ(fitting.shown(u"Z9"_s, words), words) << "a cell the worksheet does not hold";

    WorksheetCellPatching::WorksheetPatcher patcher(sheet);
    // A1 is written with padding yet its noted text equals narrow, so the patcher trims the text
    // before passing it to this function.
    patcher.setTextFitting([&fitting](const QString &reference, int style, const QString &text) {
        return fitting.shown(reference, style, text);
    });
    patcher.replaceCellWithText(u"A1"_s, u"  "_s + words + u" "_s);
    // Noting records C1's text and style 1 without rewriting the cell, as checked below.
    patcher.noteShownText(u"C1"_s, fitting.shown(u"C1"_s, words));
    patcher.replaceCellWithText(u"B1"_s, words);
    const QList<WorksheetCellPatching::WrittenText> written = patcher.writtenTexts();
    // Three notes in call order; B1 does not wrap, so its text stays whole.
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].text, narrow);
    EXPECT_EQ(written[1].style, 1);
    EXPECT_EQ(written[2].text, words);
    const QString patched = patcher.finish();
    EXPECT_TRUE(patched.contains(u"<c r=\"A1\" s=\"2\" t=\"inlineStr\"><is><t>"_s + narrow + u"</t>"_s));
    EXPECT_TRUE(patched.contains(u"<c r=\"C1\" s=\"1\"><f>A1</f></c>"_s)) << "a noted cell is left as it is";
    // Raising rows from the patched text and its notes must land row 1 within 20 points below the
    // tallest row.
    const QRegularExpressionMatch raised = QRegularExpression(u"<row r=\"1\" ht=\"([\\d.]+)\" customHeight=\"1\">"_s)
                                               .match(holdingTexts(patched, written, read));
    ASSERT_TRUE(raised.hasMatch());
    EXPECT_GT(raised.captured(1).toDouble(), CellTextMeasure::maximumRowHeight - 20);
    EXPECT_LE(raised.captured(1).toDouble(), CellTextMeasure::maximumRowHeight);
}

} // namespace
