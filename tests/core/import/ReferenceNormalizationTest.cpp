#include <gtest/gtest.h>

#include "import/ReferenceNormalization.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

TEST(ReferenceNormalization, KeysKeepLettersMarksAndNumbersOfAnyScriptUpperCased)
{
    const struct {
        QString text;
        QString key;
    } cases[] = {
        {u""_s, u""_s},
        {u" -/ . "_s, u""_s},
        {u"2025/123"_s, u"2025123"_s},
        {u"2025 123"_s, u"2025123"_s},
        {u"ab-12"_s, u"AB12"_s},
        {u"straße"_s, u"STRASSE"_s},
        {u"e\u0301/7"_s, u"\u00C97"_s},          // a combining mark stays, composed
        {u"\u00E9/7"_s, u"\u00C97"_s},           // the same reference precomposed
        {u"\u1E69-1"_s, u"\u1E681"_s},           // s with dot below and dot above, precomposed
        {u"s\u0307\u0323-1"_s, u"\u1E681"_s},    // the same marks decomposed in the other order
        {u"Ж-٣"_s, u"Ж٣"_s},                      // Cyrillic letter, Arabic-Indic digit
        {u"\U0001D7D8x"_s, u"\U0001D7D8X"_s},    // a number outside the basic plane
        {u"a\u00A0b\tc😀"_s, u"ABC"_s},          // separators, controls and symbols go
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizedReference(c.text), c.key) << qPrintable(c.text);
}

TEST(ReferenceNormalization, AlphanumericsOnlyKeepsTheCase)
{
    EXPECT_EQ(alphanumericsOnly(u"Ab-c 1"_s), u"Abc1"_s);
    EXPECT_EQ(alphanumericsOnly(u""_s), u""_s);
}
