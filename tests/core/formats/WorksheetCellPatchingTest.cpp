/*
 * Tests rewriting single cells in worksheet XML text. replaceCell finds a cell by reference and
 * puts in its place what a builder returns for the cell's opening tag; inlineStringCell and
 * numberCell build those replacements, and replaceCellKeepingFormula rewrites a cell as a str cell
 * whose cached value is the given text. WorksheetPatcher makes the same replacements on a sheet it
 * holds, notes each text it writes along with that cell's style, and finish returns the patched
 * text. A reference that matches no cell raises WorksheetPatchError.
 */
#include <gtest/gtest.h>

#include "formats/WorksheetCellPatching.h"
#include "formats/WorksheetPatchError.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace WorksheetCellPatching;

namespace {

// Copies the sheet and replaces one cell with an inline string built from that cell's opening tag,
// so attributes such as s survive.
QString withText(const QString &sheet, const QString &reference, const QString &text)
{
    QString patched = sheet;
    replaceCell(reference, patched, [&](const QString &tag, const QString &) { return inlineStringCell(tag, text); });
    return patched;
}

TEST(WorksheetCellPatching, SelfClosingCellBecomesInlineStringKeepingStyle)
{
    // C8 comes back unchanged, so only the cell whose reference matches is rewritten;
    // t="inlineStr" goes after the attributes the tag already had.
    const QString sheet = u"<row r=\"8\"><c r=\"B8\" s=\"5\"/><c r=\"C8\" s=\"6\"/></row>"_s;
    EXPECT_EQ(withText(sheet, u"B8"_s, u"AFIAP"_s),
              u"<row r=\"8\"><c r=\"B8\" s=\"5\" t=\"inlineStr\"><is><t>AFIAP</t></is></c><c r=\"C8\" s=\"6\"/></row>"_s);
}

TEST(WorksheetCellPatching, SharedStringCellLosesItsTypeAndIndex)
{
    // B10 comes first and begins with "B1", so the lookup has to match the whole reference; B10
    // keeps its shared-string type.
    const QString sheet = u"<c r=\"B10\" s=\"2\" t=\"s\"><v>14</v></c><c r=\"B1\" t=\"s\"><v>3</v></c>"_s;
    EXPECT_EQ(withText(sheet, u"B1"_s, u"x"_s),
              u"<c r=\"B10\" s=\"2\" t=\"s\"><v>14</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c>"_s);
}

TEST(WorksheetCellPatching, NumberCellsHaveNoType)
{
    QString sheet = u"<c r=\"D8\" s=\"1\" t=\"s\"><v>0</v></c>"_s;
    replaceCell(u"D8"_s, sheet, [](const QString &tag, const QString &) { return numberCell(tag, u"2026"_s); });
    EXPECT_EQ(sheet, u"<c r=\"D8\" s=\"1\"><v>2026</v></c>"_s);
}

TEST(WorksheetCellPatching, FormulaIsKeptOnlyByTheFormulaKeepingKind)
{
    const QString sheet = u"<c r=\"B20\" s=\"3\"><f>CONCATENATE(E23,\" \",B23)</f><v>old</v></c>"_s;
    QString kept = sheet;
    // The text is trimmed to "Ana Doe" in the cached value, and the old <v>old</v> is replaced.
    replaceCellKeepingFormula(u"B20"_s, kept, u" Ana Doe "_s);
    EXPECT_EQ(kept, u"<c r=\"B20\" s=\"3\" t=\"str\"><f>CONCATENATE(E23,\" \",B23)</f><v>Ana Doe</v></c>"_s);
    EXPECT_EQ(withText(sheet, u"B20"_s, u"Ana"_s), u"<c r=\"B20\" s=\"3\" t=\"inlineStr\"><is><t>Ana</t></is></c>"_s);

    // As the expectation shows, a self-closing formula element does not survive; only the new
    // cached value is written.
    QString selfClosingFormula = u"<c r=\"C7\"><f t=\"shared\" si=\"0\"/><v>1</v></c>"_s;
    replaceCellKeepingFormula(u"C7"_s, selfClosingFormula, u"x"_s);
    EXPECT_EQ(selfClosingFormula, u"<c r=\"C7\" t=\"str\"><v>x</v></c>"_s);
}

TEST(WorksheetCellPatching, TextIsTrimmedCleanedAndEscapedOnce)
{
    const QString sheet = u"<c r=\"A1\"/>"_s;
    // Trimming happens before the control character U+0007 is dropped, so the space in front of it
    // stays at the end; each of the five XML special characters is escaped exactly once.
    EXPECT_EQ(withText(sheet, u"A1"_s, u"  Tom & \"Jerry\" <'s> \u0007 "_s),
              u"<c r=\"A1\" t=\"inlineStr\"><is><t>Tom &amp; &quot;Jerry&quot; &lt;&apos;s&gt; </t></is></c>"_s);
    EXPECT_EQ(withText(sheet, u"A1"_s, u"   "_s), u"<c r=\"A1\" t=\"inlineStr\"><is><t></t></is></c>"_s);
}

// Readers take "_xHHHH_" in a string for the character U+HHHH; a literal one is kept literal in
// inline strings and in the cached text of a formula.
TEST(WorksheetCellPatching, ALiteralCharacterCodeStaysLiteral)
{
    EXPECT_EQ(withText(u"<c r=\"A1\"/>"_s, u"A1"_s, u"Line_x000D_break _x000a_"_s),
              u"<c r=\"A1\" t=\"inlineStr\"><is><t>Line_x005F_x000D_break _x005F_x000a_</t></is></c>"_s);
    QString formula = u"<c r=\"C7\"><f>B20</f></c>"_s;
    replaceCellKeepingFormula(u"C7"_s, formula, u"Ana_x0020_Doe"_s);
    EXPECT_EQ(formula, u"<c r=\"C7\" t=\"str\"><f>B20</f><v>Ana_x005F_x0020_Doe</v></c>"_s);
    // U+0001 is dropped first, and the run "_x000D_" it leaves behind is then escaped.
    EXPECT_EQ(withText(u"<c r=\"A1\"/>"_s, u"A1"_s, u"Ctl_\u0001x000D_end"_s),
              u"<c r=\"A1\" t=\"inlineStr\"><is><t>Ctl_x005F_x000D_end</t></is></c>"_s);
}

TEST(WorksheetCellPatching, ThePatcherNotesEachTextWithItsCellsStyle)
{
    // C1 lists t before s and B1 has no s, so the style is read wherever the attribute appears.
    WorksheetPatcher patcher(
        u"<c r=\"A1\" s=\"12\"/><c r=\"B1\"/><c r=\"C1\" t=\"s\" s=\"3\"><f>X</f></c>"_s);
    patcher.replaceCellWithText(u"A1"_s, u" Salon \n"_s);
    patcher.replaceCellWithNumber(u"B1"_s, u"7"_s);
    patcher.replaceCellKeepingFormula(u"C1"_s, u"Ana"_s);
    const QList<WrittenText> written = patcher.writtenTexts();
    // Number cells are not noted, so only A1 and C1 appear, in call order; A1's text is noted
    // trimmed.
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].reference, u"A1"_s);
    EXPECT_EQ(written[0].style, 12);
    EXPECT_EQ(written[0].text, u"Salon"_s);
    EXPECT_EQ(written[1].reference, u"C1"_s);
    EXPECT_EQ(written[1].style, 3);
    EXPECT_EQ(written[1].text, u"Ana"_s);
}

TEST(WorksheetCellPatching, MissingCellFailsAndLeavesTheTextUnchanged)
{
    // "C70" begins with "C7" but must not be taken for it.
    QString sheet = u"<c r=\"C70\"><v>1</v></c>"_s;
    try {
        replaceCellKeepingFormula(u"C7"_s, sheet, u"x"_s);
        FAIL() << "expected an error";
    } catch (const WorksheetPatchError &error) {
        EXPECT_EQ(error.reference(), u"C7"_s);
    }
    EXPECT_EQ(sheet, u"<c r=\"C70\"><v>1</v></c>"_s);
}

TEST(WorksheetCellPatching, PatcherGivesTheSameResultInAndOutOfOrder)
{
    // 28 rows (13 to 40), each with six self-closing cells in columns B to G and style 4.
    QString sheet = u"<sheetData>"_s;
    for (int row = 13; row <= 40; ++row) {
        sheet += u"<row r=\"%1\">"_s.arg(row);
        for (QChar column : u"BCDEFG"_s)
            sheet += u"<c r=\"%1%2\" s=\"4\"/>"_s.arg(column).arg(row);
        sheet += u"</row>"_s;
    }
    sheet += u"</sheetData>"_s;

    QStringList references;
    for (int row = 13; row <= 40; ++row) {
        for (QChar column : u"BCDEFG"_s)
            references.append(u"%1%2"_s.arg(column).arg(row));
    }
    // The reference result: each cell is patched through replaceCell in document order, and its
    // text is its own reference.
    QString oneByOne = sheet;
    for (const QString &reference : references) {
        replaceCell(reference, oneByOne,
                    [&](const QString &tag, const QString &) { return inlineStringCell(tag, reference); });
    }
    // The patcher is fed the references both ascending and reversed, and both orders must give the
    // one-by-one result.
    for (bool reversed : {false, true}) {
        WorksheetPatcher patcher(sheet);
        QStringList order = references;
        if (reversed)
            std::reverse(order.begin(), order.end());
        for (const QString &reference : order)
            patcher.replaceCellWithText(reference, reference);
        EXPECT_EQ(patcher.finish(), oneByOne) << (reversed ? "reversed" : "ascending");
    }
}

} // namespace
