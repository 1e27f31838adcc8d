#include <gtest/gtest.h>

#include "formats/CellTextMeasure.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Column widths count digits of the default font, so a run of digits shows how much of its
// column a text may use.
TEST(CellTextMeasureTest, TextsWrapWithinTheirColumnsWidthLeavingRoomToSpare)
{
    const CellTextMeasure measure;
    const CellTextFont normal;
    const struct {
        QString text;
        double characters;
        int lines;
    } cases[] = {
        {QString(), 20, 1},
        {u"0000000000000000"_s, 20, 1},
        // A column does not give its whole width to its text.
        {u"00000000000000000000"_s, 20, 2},
        // A word longer than the column breaks inside itself.
        {QString(40, u'0'), 20, 3},
        {u"0000000000 0000000000 0000000000"_s, 20, 3},
        {u"0000000000 0000000000 0000000000"_s, 40, 1},
        // Line breaks of any kind start new lines, and an empty line counts.
        {u"a\nb\r\nc\rd\n\ne"_s, 40, 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(measure.wrappedLineCount(c.text, normal, c.characters), c.lines) << c.text.toStdString();

    // The same digits in a larger or bolder font need more room.
    const QString digits = QString(16, u'0');
    EXPECT_GT(measure.wrappedLineCount(digits, {u"Calibri"_s, 16, true}, 20), 1);
    EXPECT_EQ(measure.wrappedLineCount(digits, {u"Calibri"_s, 11, true}, 40), 1);
    EXPECT_DOUBLE_EQ(measure.columnWidth(20), 2 * measure.columnWidth(10));
}

// A row of one line of the default font is 15 points high in spreadsheet programs; rows for more
// lines grow by a line each and larger fonts need taller lines.
TEST(CellTextMeasureTest, RowsAreAsTallAsTheirLines)
{
    const CellTextMeasure measure;
    const CellTextFont normal;
    EXPECT_GE(measure.rowHeight(1, normal), 15);
    EXPECT_LE(measure.rowHeight(1, normal), 20);
    EXPECT_GE(measure.rowHeight(3, normal) - measure.rowHeight(2, normal), 15);
    EXPECT_GT(measure.rowHeight(2, {u"Calibri"_s, 16, true}), measure.rowHeight(2, normal));
    EXPECT_EQ(measure.wrappedTextHeight(u"a\nb\nc"_s, normal, 30), measure.rowHeight(3, normal));
}

} // namespace
