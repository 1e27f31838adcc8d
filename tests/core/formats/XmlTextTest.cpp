#include <gtest/gtest.h>

#include "formats/XmlText.h"

using namespace Qt::Literals::StringLiterals;

// A text longer than a cell may hold is cut to end in "…" within the limit, never inside a
// character cluster; characters XML forbids are gone before the length is counted.
TEST(XmlTextTest, CellTextsAreCutToWhatACellHolds)
{
    const qsizetype limit = XmlText::maximumCellTextLength;
    const QString ellipsis(QChar(0x2026));
    const QString pictograph = u"\U0001F4F7"_s;
    const struct {
        const char *what;
        QString text;
        QString shown;
    } cases[] = {
        {"at the limit", QString(limit, u'a'), QString(limit, u'a')},
        {"one over", QString(limit + 1, u'a'), QString(limit - 1, u'a') + ellipsis},
        {"far over", QString(40000, u'b'), QString(limit - 1, u'b') + ellipsis},
        {"at the limit once forbidden characters are gone", QString(limit, u'c') + u"\u0001\u0002"_s,
         QString(limit, u'c')},
        // A pictograph that would straddle the cut is left out whole, not halved.
        {"a pair of surrogates at the cut", QString(limit - 2, u'd') + pictograph + u"e"_s,
         QString(limit - 2, u'd') + ellipsis},
        // An accent stays with its letter or goes with it.
        {"a letter and its accent at the cut", QString(limit - 2, u'f') + u"e\u0301gh"_s,
         QString(limit - 2, u'f') + ellipsis},
        // The white space before the cut goes with it.
        {"spaces at the cut", QString(limit - 3, u'g') + u"   hhhh"_s, QString(limit - 3, u'g') + ellipsis},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        const QString shown = XmlText::cellTextAsShown(c.text);
        EXPECT_LE(shown.size(), limit) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// Forbidden characters go before literal character codes are kept literal, so that one standing
// inside such a run cannot leave a live code behind.
TEST(XmlTextTest, SpreadsheetStringsDropForbiddenCharactersBeforeKeepingCodesLiteral)
{
    const std::pair<QString, QString> cases[] = {
        {u"Ctl_\u0001x000D_end"_s, u"Ctl_x005F_x000D_end"_s},
        {u"_x\u00010041_ and _\uFFFFx000a_"_s, u"_x005F_x0041_ and _x005F_x000a_"_s},
        {u"plain_x000D_"_s, u"plain_x005F_x000D_"_s},
        {u"no code \u0007here"_s, u"no code here"_s},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(XmlText::spreadsheetString(text), expected) << text.toStdString();
    // The cut comes before the escape: an escaped underscore does not count against the limit.
    const QString codes = QString(XmlText::maximumCellTextLength - 7, u'a') + u"_x000D_"_s;
    EXPECT_EQ(XmlText::spreadsheetString(codes),
              QString(XmlText::maximumCellTextLength - 7, u'a') + u"_x005F_x000D_"_s);
}
