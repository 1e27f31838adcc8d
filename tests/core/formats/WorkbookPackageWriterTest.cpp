#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

#include "formats/WorkbookPackageWriter.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace GPUCrownWorkbookGenerator;

namespace {

QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(VELORINE_FIXTURES_DIR "/gpu-workbook/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

TEST(WorkbookPackageWriterTest, ColumnNames)
{
    const std::pair<qint64, const char *> cases[] = {{-1, ""},  {0, ""},    {1, "A"},    {26, "Z"},    {27, "AA"},
                                                     {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"},
                                                     {16384, "XFD"}};
    for (const auto &[number, letters] : cases)
        EXPECT_EQ(columnName(number), QString::fromLatin1(letters)) << number;
}

TEST(WorkbookPackageWriterTest, CellElements)
{
    const struct {
        XLSXCell cell;
        QString expected;
    } cases[] = {
        {textCell(u"Salt & <Pepper> > 1"_s, XLSXCellStyle::field),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"4\"><is><t>Salt &amp; &lt;Pepper&gt; &gt; 1</t></is></c>"_s},
        {textCell(u"already &lt; escaped"_s),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t>already &amp;lt; escaped</t></is></c>"_s},
        {textCell(u"Patronage ONLY \"NOT GPU\" isn't"_s, XLSXCellStyle::heading),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"2\"><is><t>Patronage ONLY \"NOT GPU\" isn't</t></is></c>"_s},
        {textCell(QString()), u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t></t></is></c>"_s},
        // Characters XML forbids are dropped; tab, line feed and carriage return stay.
        {textCell(u"a\u0001b\u000Bc\uFFFEd\uFFFF"_s + QChar(0xD800) + u"e\tf\ng\rh \U0001F4F7"_s),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t>abcde\tf\ng\rh \U0001F4F7</t></is></c>"_s},
        // A run that readers take for an escaped character is kept literal by escaping its underscore.
        {textCell(u"a_x000D_b _x000d_ _X0041_ _x005F_"_s),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t>a_x005F_x000D_b _x005F_x000d_ _x005F_X0041_ _x005F_x005F_</t></is></c>"_s},
        {textCell(u"_x00D_ x000D_ _x000G_ __x0041__"_s),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t>_x00D_ x000D_ _x000G_ __x005F_x0041__</t></is></c>"_s},
        // A forbidden character inside such a run goes first and leaves the run literal.
        {textCell(u"Ctl_\u0001x000D_end"_s),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t>Ctl_x005F_x000D_end</t></is></c>"_s},
        // A text longer than a cell holds is cut with an ellipsis.
        {textCell(QString(40000, u'a')),
         u"<c r=\"B21\" t=\"inlineStr\" s=\"0\"><is><t>"_s + QString(32766, u'a') + u"\u2026</t></is></c>"_s},
        {numberCell(-42, XLSXCellStyle::fieldCentered), u"<c r=\"B21\" s=\"5\"><v>-42</v></c>"_s},
        {formulaCell(u"COUNTIF(GPU!F17:F7500,\"?*\")<>A1&B1"_s, XLSXCellStyle::subtotal),
         u"<c r=\"B21\" s=\"7\"><f>COUNTIF(GPU!F17:F7500,\"?*\")&lt;&gt;A1&amp;B1</f></c>"_s},
        {blankCell(XLSXCellStyle::total), u"<c r=\"B21\" s=\"8\"/>"_s},
        {omittedCell(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cellXML(c.cell, u"B21"_s), c.expected);
}

TEST(WorkbookPackageWriterTest, RowsNumberTheirCellsByColumnAndWriteHeightsOnlyWhenGiven)
{
    const XLSXRow plain{7, {textCell(u"a"_s), numberCell(1), omittedCell(), blankCell(XLSXCellStyle::label)}, std::nullopt};
    EXPECT_EQ(rowXML(plain), u"<row r=\"7\"><c r=\"A7\" t=\"inlineStr\" s=\"0\"><is><t>a</t></is></c>"
                             u"<c r=\"B7\" s=\"0\"><v>1</v></c><c r=\"D7\" s=\"3\"/></row>"_s);
    const XLSXRow tall{16, {blankCell()}, 34};
    EXPECT_EQ(rowXML(tall), u"<row r=\"16\" ht=\"34.0\" customHeight=\"1\"><c r=\"A16\" s=\"0\"/></row>"_s);
    QList<XLSXCell> wide(28, omittedCell());
    wide[26] = blankCell();
    wide[27] = numberCell(3);
    EXPECT_EQ(rowXML({2, wide, std::nullopt}), u"<row r=\"2\"><c r=\"AA2\" s=\"0\"/><c r=\"AB2\" s=\"0\"><v>3</v></c></row>"_s);
}

TEST(WorkbookPackageWriterTest, DoublesAreWrittenShortestWithAFractionalPart)
{
    const std::pair<double, const char *> cases[] = {{24, "24.0"}, {8, "8.0"}, {34, "34.0"}, {8.43, "8.43"},
                                                     {0.1, "0.1"}, {18.5, "18.5"}, {0, "0.0"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(decimalText(value), QString::fromLatin1(text)) << value;
}

TEST(WorkbookPackageWriterTest, WorksheetsMatchTheirGoldenText)
{
    const QList<XLSXRow> rows{
        {1, {textCell(u"Title"_s, XLSXCellStyle::title)}, 24},
        {3, {numberCell(-7), formulaCell(u"A3*2"_s, XLSXCellStyle::subtotal)}, std::nullopt},
    };
    EXPECT_EQ(worksheetXML(rows, {34, 8.5}, 16, {u"A1:H1"_s, u"E3:G3"_s}).toUtf8(), golden(u"worksheet-frozen.xml"_s));
    EXPECT_EQ(worksheetXML({}, {}, std::nullopt, {}).toUtf8(), golden(u"worksheet-plain.xml"_s));
    // A form prints on one page.
    EXPECT_EQ(worksheetXML({}, {}, std::nullopt, {}, PageFit::onePage).toUtf8(),
              golden(u"worksheet-plain.xml"_s).replace("fitToHeight=\"0\"", "fitToHeight=\"1\""));
}

// A print area reaches the last row written and the furthest column that a written cell or a
// column width reaches.
TEST(WorkbookPackageWriterTest, PrintRangesCoverEveryRowAndColumnWritten)
{
    const QList<XLSXCell> sevenCells(7, blankCell());
    QList<XLSXCell> trailingOmitted(3, blankCell());
    trailingOmitted << omittedCell() << omittedCell();
    const struct {
        QList<XLSXRow> rows;
        qsizetype columnWidths;
        QString range;
    } cases[] = {
        {{}, 0, u"$A$1:$A$1"_s},
        {{}, 7, u"$A$1:$G$1"_s},
        {{{1, {blankCell()}, 24}, {256, sevenCells, 18}}, 0, u"$A$1:$G$256"_s},
        {{{1, {blankCell()}, 24}, {37, sevenCells, std::nullopt}}, 8, u"$A$1:$H$37"_s},
        {{{3, trailingOmitted, std::nullopt}}, 2, u"$A$1:$C$3"_s},
        {{{2, QList<XLSXCell>(28, blankCell()), std::nullopt}, {15017, {blankCell()}, std::nullopt}}, 7,
         u"$A$1:$AB$15017"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printRange(c.rows, c.columnWidths), c.range) << c.range.toStdString();
}

// A wrapping cell whose text needs more than one line makes its row as tall as those lines; texts
// that fit, cells that do not wrap and cells merged across rows leave a row's height alone.
TEST(WorkbookPackageWriterTest, RowsGrowToHoldTheirWrappedTexts)
{
    const CellTextMeasure measure(cellFont(XLSXCellStyle::normal));
    const double threeLines = measure.rowHeight(3, cellFont(XLSXCellStyle::field));
    const QString longText = u"Northern Lights International Exhibition of Photography 2024"_s;
    const struct {
        XLSXRow row;
        std::optional<double> height;
    } cases[] = {
        {{3, {textCell(u"Short"_s, XLSXCellStyle::wrapped)}, 18}, 18},
        {{3, {textCell(u"Short"_s, XLSXCellStyle::wrapped)}, std::nullopt}, std::nullopt},
        // Three lines by their breaks, in a column wide enough for each.
        {{3, {blankCell(), textCell(u"one\ntwo\r\nthree"_s, XLSXCellStyle::field)}, 18}, threeLines},
        {{3, {blankCell(), textCell(u"one\ntwo\r\nthree"_s, XLSXCellStyle::field)}, 80}, 80},
        // The same texts in cells that do not wrap.
        {{3, {blankCell(), textCell(u"one\ntwo\r\nthree"_s, XLSXCellStyle::normal)}, 18}, 18},
        {{3, {textCell(longText, XLSXCellStyle::sectionHeading)}, std::nullopt}, std::nullopt},
        // A long text in a narrow column, and in the wide range that it starts.
        {{4, {textCell(longText, XLSXCellStyle::wrapped)}, 18}, measure.wrappedTextHeight(longText, {}, 12)},
        {{5, {textCell(longText, XLSXCellStyle::wrapped)}, 18}, 18},
        // A range merged across rows keeps the heights of its rows.
        {{6, {textCell(longText, XLSXCellStyle::wrapped)}, std::nullopt}, std::nullopt},
    };
    QList<XLSXRow> rows;
    for (const auto &c : cases)
        rows.append(c.row);
    const QList<XLSXRow> fitted =
        rowsHoldingTheirTexts(rows, {12, 30, 40, 40}, {u"A5:D5"_s, u"A6:B7"_s}, measure);
    ASSERT_EQ(fitted.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(fitted[i].height, cases[i].height) << "case " << i;
        EXPECT_EQ(fitted[i].cells.size(), rows[i].cells.size()) << "case " << i;
    }
    EXPECT_GE(threeLines, 3 * 15);
    EXPECT_GT(measure.wrappedTextHeight(longText, {}, 12), 18);
}

// No row grows past the tallest that spreadsheet programs accept: a wrapping cell's text that needs
// more is cut to what that row shows, ending in "…", in the width it wraps in; a text in a cell
// that does not wrap, or in a range merged across rows, is written whole.
TEST(WorkbookPackageWriterTest, TextsBeyondTheTallestRowAreCutToWhatItShows)
{
    const CellTextMeasure measure(cellFont(XLSXCellStyle::normal));
    const QString longText = u"Northern Lights International Exhibition of Photography 2024 "_s.repeated(80);
    const QList<XLSXRow> rows{
        {8, {textCell(longText, XLSXCellStyle::wrapped), textCell(longText, XLSXCellStyle::field)}, std::nullopt},
        {9, {textCell(longText, XLSXCellStyle::wrapped)}, std::nullopt},
        {10, {textCell(longText, XLSXCellStyle::normal)}, std::nullopt},
        {11, {textCell(longText, XLSXCellStyle::wrapped)}, std::nullopt},
    };
    const QList<XLSXRow> fitted = rowsHoldingTheirTexts(rows, {12, 30}, {u"A9:B9"_s, u"A11:A12"_s}, measure);
    ASSERT_EQ(fitted.size(), rows.size());
    for (const XLSXCell &cell : {fitted[0].cells[0], fitted[0].cells[1], fitted[1].cells[0]}) {
        EXPECT_TRUE(cell.content.endsWith(QChar(0x2026))) << cell.content.left(40).toStdString();
        EXPECT_TRUE(longText.startsWith(cell.content.chopped(1)));
    }
    EXPECT_LT(fitted[0].cells[0].content.size(), fitted[0].cells[1].content.size()) << "the narrower column";
    EXPECT_LT(fitted[0].cells[1].content.size(), fitted[1].cells[0].content.size()) << "the merged range";
    for (const XLSXRow &row : fitted.first(2)) {
        ASSERT_TRUE(row.height);
        EXPECT_LE(*row.height, CellTextMeasure::maximumRowHeight);
        EXPECT_GT(*row.height, CellTextMeasure::maximumRowHeight - 20);
    }
    EXPECT_EQ(fitted[2].cells[0].content, longText);
    EXPECT_EQ(fitted[3].cells[0].content, longText);
    EXPECT_FALSE(fitted[3].height);
}

TEST(WorkbookPackageWriterTest, FixedPartsMatchTheirGoldenText)
{
    EXPECT_EQ(contentTypesXML(), golden(u"content-types.xml"_s));
    EXPECT_EQ(packageRelationshipsXML(), golden(u"package-rels.xml"_s));
    EXPECT_EQ(corePropertiesXML(QDateTime(QDate(2026, 3, 1), QTime(15, 5, 9), QTimeZone(3600))),
              golden(u"core-2026-03-01T14-05-09Z.xml"_s));
    EXPECT_EQ(appPropertiesXML(), golden(u"app.xml"_s));
    EXPECT_EQ(workbookXML({u"$A$1:$H$26"_s, u"$A$1:$G$40"_s, u"$A$1:$G$21"_s, u"$A$1:$G$18"_s, u"$A$1:$G$37"_s,
                           u"$A$1:$G$3"_s}),
              golden(u"workbook.xml"_s));
    EXPECT_EQ(workbookRelationshipsXML(), golden(u"workbook-rels.xml"_s));
    EXPECT_EQ(stylesXML(), golden(u"styles.xml"_s));
}

} // namespace
