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
