#include <gtest/gtest.h>

#include <QTextLayout>
#include <set>
#include <tuple>

#include "formats/GlyphRunOrder.h"
#include "formats/PdfFontFallback.h"
#include "formats/PdfPageWriter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A run as what it draws: its typeface, direction, glyphs and their places.
using DrawnRun = std::tuple<QString, bool, QList<quint32>, QList<std::pair<double, double>>>;

DrawnRun drawnRun(const QGlyphRun &run)
{
    QList<std::pair<double, double>> places;
    for (const QPointF &position : run.positions())
        places.append({position.x(), position.y()});
    return {PdfFontFallback::familyName(run.rawFont()), run.isRightToLeft(), run.glyphIndexes(), places};
}

double leftmost(const QGlyphRun &run)
{
    double left = 1e9;
    for (const QPointF &position : run.positions())
        left = std::min(left, position.x());
    return left;
}

// The page font's text beside right-to-left text and scripts that other typefaces draw: Qt merges
// the runs of each typeface and direction, so runs of one typeface interleave with the others.
TEST(GlyphRunOrderTest, RunsComeWholeFromLeftToRightForTheTextAndForAPartOfIt)
{
    const QString text = u"Salon (שלום) 国際 ภาพ abc [مفتوح] 12"_s;
    QFont font = PdfPageWriter::font(12);
    font.setStyleStrategy(QFont::PreferDefault);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();

    for (const auto &[from, length] : {std::pair{-1, -1}, std::pair{3, 12}}) {
        const QList<QGlyphRun> qtRuns = layout.glyphRuns(from, length);
        const QList<QGlyphRun> ordered = GlyphRunOrder::fromLeft(layout, from, length);
        // Left-to-right and right-to-left runs at least, whatever typefaces are installed.
        ASSERT_GE(ordered.size(), 2) << from;
        std::multiset<DrawnRun> expected;
        std::multiset<DrawnRun> given;
        for (const QGlyphRun &run : qtRuns)
            expected.insert(drawnRun(run));
        for (const QGlyphRun &run : ordered)
            given.insert(drawnRun(run));
        EXPECT_EQ(given, expected) << from;
        for (qsizetype i = 1; i < ordered.size(); ++i)
            EXPECT_LE(leftmost(ordered[i - 1]), leftmost(ordered[i])) << from << ", run " << i;
    }
}

} // namespace
