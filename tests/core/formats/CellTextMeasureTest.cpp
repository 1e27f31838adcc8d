#include <gtest/gtest.h>

#include <QTextBoundaryFinder>
#include <cmath>

#include "formats/CellTextMeasure.h"
#include "support/PdfInspection.h"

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

// A text that needs more lines than the tallest row holds is cut to what that row shows, however
// it wraps: at spaces, inside one long word, at line breaks of either kind, in a script of
// clusters; the cut keeps clusters whole, drops the white space before "…", and uses the row.
TEST(CellTextMeasureTest, TextsBeyondTheTallestRowAreCutToWhatItShows)
{
    const CellTextMeasure measure;
    const CellTextFont normal;
    const int lines = measure.maximumLineCount(normal);
    EXPECT_GE(lines, 20);
    EXPECT_LE(measure.rowHeight(lines, normal), CellTextMeasure::maximumRowHeight);
    EXPECT_GT(std::ceil((lines + 1) * (measure.rowHeight(3, normal) - measure.rowHeight(2, normal))),
              CellTextMeasure::maximumRowHeight - 3);

    const QString ellipsis(QChar(0x2026));
    const struct {
        const char *what;
        QString text;
        double characters;
    } cases[] = {
        {"words", u"Northern Lights Salon "_s.repeated(300), 28},
        {"one long word", QString(20000, u'T'), 34},
        {"line breaks", u"line\n"_s.repeated(200), 40},
        {"CR LF line breaks", u"line\r\n"_s.repeated(200), 40},
        {"accented letters", u"e\u0301"_s.repeated(8000), 20},
        {"pictographs", u"\U0001F4F7"_s.repeated(5000), 20},
        {"a bold heading font", u"Heading "_s.repeated(400), 30},
    };
    for (const auto &c : cases) {
        const CellTextFont font = QByteArray(c.what).startsWith("a bold") ? CellTextFont{u"Calibri"_s, 16, true}
                                                                         : normal;
        // The lines of the text: those of the typeface that draws the pictographs may be taller.
        const int allowed = measure.maximumLineCount(font, c.text);
        ASSERT_GT(measure.wrappedLineCount(c.text, font, c.characters), allowed) << c.what;
        const QString shown = measure.textWithinTallestRow(c.text, font, c.characters);
        EXPECT_TRUE(shown.endsWith(ellipsis)) << c.what;
        const QString kept = shown.chopped(1);
        EXPECT_TRUE(c.text.startsWith(kept)) << c.what;
        EXPECT_FALSE(!kept.isEmpty() && kept.back().isSpace()) << c.what;
        // The cut ends between two clusters.
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, c.text);
        boundaries.setPosition(kept.size());
        EXPECT_TRUE(boundaries.isAtBoundary()) << c.what;
        const int used = measure.wrappedLineCount(shown, font, c.characters);
        EXPECT_LE(used, allowed) << c.what;
        EXPECT_GE(used, allowed - 1) << c.what;
    }

    // A text the row holds stays whole, and so does every text in a single line.
    const QString fits = u"Northern Lights Salon "_s.repeated(10).trimmed();
    EXPECT_EQ(measure.textWithinTallestRow(fits, normal, 28), fits);
    EXPECT_EQ(measure.textWithinTallestRow(QString(), normal, 28), QString());
}

} // namespace

namespace {

// A text whose letters the cell font lacks is drawn in a typeface with taller lines: the tallest
// row holds fewer of its lines, and its cut, ending in "…", stays within them. A desktop's Noto
// Sans Myanmar, 2.2 em from its ascent to its descent, is such a typeface (the test command
// installs it).
TEST(CellTextMeasureTest, TextsInATallerTypefaceAreCutToTheLinesOfThatTypeface)
{
    const CellTextMeasure measure;
    const CellTextFont normal;
    QString tallest;
    for (const QString &word : {u"नमस्ते "_s, u"স্বাগতম "_s, u"வணக்கம் "_s, u"สวัสดี "_s, u"مرحبا "_s, u"東京都 "_s,
                                u"မင်္ဂလာပါ "_s}) {
        if (tallest.isEmpty() || measure.lineHeight(normal, word) > measure.lineHeight(normal, tallest))
            tallest = word;
    }
    if (!(measure.lineHeight(normal, tallest) > measure.lineHeight(normal))) {
        EXPECT_FALSE(PdfInspection::testFontsRequired()) << "no installed typeface has taller lines than the cell font";
        GTEST_SKIP() << "no installed typeface has taller lines than the cell font";
    }
    const QString text = tallest.repeated(3000);
    const int lines = measure.maximumLineCount(normal, text);
    EXPECT_LT(lines, measure.maximumLineCount(normal));
    EXPECT_LE(lines * measure.lineHeight(normal, text), CellTextMeasure::maximumRowHeight);
    const QString shown = measure.textWithinTallestRow(text, normal, 30);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(measure.wrappedLineCount(shown, normal, 30), lines);
    EXPECT_LE(measure.wrappedTextHeight(shown, normal, 30), CellTextMeasure::maximumRowHeight);
    // The row of the cut text is as tall as its lines in that typeface.
    EXPECT_GE(measure.wrappedTextHeight(shown, normal, 30),
              measure.wrappedLineCount(shown, normal, 30) * measure.lineHeight(normal, text));
}

} // namespace
