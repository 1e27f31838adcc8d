#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "workspaces/RecordTableColumnWidth.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Ten points a character regular, eleven and a half semibold, and a quarter point of overhang.
double fakeWidth(const QString &text, bool semibold)
{
    return text.isEmpty() ? 0 : text.size() * (semibold ? 11.5 : 10.0) + 0.25;
}

} // namespace

TEST(RecordTableColumnWidth, TheWiderOfTitleAndValuesPlusTwentyFourRoundedUp)
{
    const struct {
        QString title;
        QStringList values;
        double width;
    } cases[] = {
        {u""_s, {}, 24},                        // nothing at all
        {u"Score"_s, {}, 82},                    // ceil(57.75) + 24: the title alone
        {u"Score"_s, {u"7"_s, u"12"_s}, 82},     // the title is wider than every value
        {u"F"_s, {u"Northern Lights"_s}, 175},   // ceil(150.25) + 24: a value sets it
        {u""_s, {u""_s}, 24},                    // an empty value adds nothing
        {u"Date"_s, {u"a"_s}, 71},               // ceil(46.25) + 24: a fraction rounds up
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordTableColumnWidth(c.title, c.values, fakeWidth), c.width) << qPrintable(c.title);
}

TEST(RecordTableColumnWidth, MeasuredWidthsAreWholePoints)
{
    QFont font(u"DejaVu Sans"_s, 13);
    for (const QString &text : {u"Salon"_s, u"Ünïcödé ✓"_s, u""_s}) {
        const double width = measuredTextWidth(text, font);
        EXPECT_EQ(width, std::ceil(width));
        EXPECT_GE(width, 0);
    }
    EXPECT_EQ(measuredTextWidth(u""_s, font), 0);
    const double width = recordTableColumnWidth(u"Title"_s, {u"A longer value"_s});
    EXPECT_EQ(width, std::ceil(width));
    EXPECT_GT(width, 24);
}

TEST(TableColumnFit, ShortColumnsTakeWhatTheyNeedAndTheNamingColumnsTheRest)
{
    using Room = TableColumnRoom;
    const auto rounded = [](const QList<double> &widths) {
        QList<int> result;
        for (double width : widths)
            result.append(int(std::lround(width)));
        return result;
    };
    const struct {
        const char *what;
        QList<Room> columns;
        double available;
        QList<int> widths;
    } cases[] = {
        // Room to spare: the two naming columns share it in proportion to their needs.
        {"spare room", {Room::filling(100, 80), Room::fitted(50), Room::filling(200, 100)}, 650, {200, 50, 400}},
        // No naming column: the last column takes the rest.
        {"no naming column", {Room::fitted(50), Room::fitted(60)}, 200, {50, 150}},
        // Tight: what a column prefers beyond its need goes first, and nothing is cut.
        {"preferred given back", {Room::filling(200, 90), Room::fitted(60, 60, 160)}, 300, {200, 100}},
        // Tighter: the naming column is cut down to its minimum before a short column is.
        {"naming cut first", {Room::filling(200, 90), Room::fitted(60, 40, 160)}, 200, {140, 60}},
        {"naming at minimum", {Room::filling(200, 90), Room::fitted(60, 40, 160)}, 150, {90, 60}},
        // Tightest: the short columns shrink towards their minimums, then the table scrolls.
        {"short cut last", {Room::filling(200, 90), Room::fitted(60, 40, 160)}, 140, {90, 50}},
        {"wider than available", {Room::filling(200, 90), Room::fitted(60, 40, 160)}, 100, {90, 40}},
        // A naming column takes its minimum while there is room, but a minimum above the need is
        // given back before anything is cut, and never widens a short column.
        {"minimum above need", {Room::filling(300, 180), Room::fitted(70, 90), Room::filling(170, 190)}, 560,
         {300, 70, 190}},
        {"minimum above need, tight", {Room::filling(300, 180), Room::fitted(70, 90), Room::filling(170, 190)}, 500,
         {260, 70, 170}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rounded(fitTableColumns(c.columns, c.available)), c.widths) << c.what;

    // The widths add up to the available width whenever the least widths fit (each column's
    // minimum, or its need when that is smaller: 775 here).
    const QList<Room> review{Room::fitted(40, 48), Room::filling(120, 150), Room::filling(260, 180),
                             Room::fitted(90, 96), Room::fitted(130, 125), Room::filling(300, 220)};
    for (double available : {600.0, 800.0, 940.0, 1200.0}) {
        double sum = 0;
        for (double width : fitTableColumns(review, available))
            sum += width;
        EXPECT_NEAR(sum, std::max(available, 40.0 + 120 + 180 + 90 + 125 + 220), 0.001) << available;
    }
}
