#include <gtest/gtest.h>

#include "platform/TextUnits.h"

using namespace Qt::Literals::StringLiterals;

TEST(TextUnits, UserPerceivedCharactersAreFoundWithAndWithoutCharactersBeyondASCII)
{
    const struct {
        QString text;
        QList<qsizetype> boundaries;
    } cases[] = {
        {QString(), {0}},
        {u"Dawn 2"_s, {0, 1, 2, 3, 4, 5, 6}},
        // CR LF is one character; LF CR two.
        {u"a\r\nb\n\rc"_s, {0, 1, 3, 4, 5, 6, 7}},
        {u"\r\n"_s, {0, 2}},
        // A combining mark belongs to the letter before it, a surrogate pair is one character, and
        // CR LF stays one beside them.
        {u"e\u0301t\r\n"_s, {0, 2, 3, 5}},
        {u"\U0001F642a"_s, {0, 2, 3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextUnits::graphemeClusterBoundaries(c.text), c.boundaries) << c.text.toStdString();
}

TEST(TextUnits, CodePointsCountACharacterBeyondTheBasicPlaneOnce)
{
    EXPECT_EQ(TextUnits::codePointCount(u""_s), 0);
    EXPECT_EQ(TextUnits::codePointCount(u"Dawn"_s), 4);
    EXPECT_EQ(TextUnits::codePointCount(u"\U0001F642\U0001F642e\u0301"_s), 4);
}
