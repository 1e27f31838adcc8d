/*
 * Checks that CollationRanks, after each text is added and rank is called, gives each slot a rank
 * whose order agrees with the localized case-insensitive comparison in every test locale, for case
 * variants, an empty text and composed and decomposed accents.
 */
#include <gtest/gtest.h>

#include "platform/CollationRanks.h"
#include "platform/TextServices.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(CollationRanks, RanksOrderAsTheLocalizedCaseInsensitiveComparison)
{
    const QStringList texts = {u"BETA"_s, u"alpha"_s, u"Salon B"_s, u"salon a"_s, u"zebra"_s,
                               u"Caf\u00E9"_s, u"apple"_s, u"CAF\u00C9"_s, u"Cafe"_s, u"Apple"_s,
                               u"\u00C9toile"_s, u""_s, u"Cafe\u0301"_s, u"banana"_s, u"apple"_s};
    for (const QLocale &locale : orderingTestLocales()) {
        const ScopedDefaultLocale scope(locale);
        CollationRanks ranks;
        QList<qsizetype> textSlots;
        for (const QString &text : texts)
            textSlots << ranks.add(text);
        ranks.rank();
        // The same text always gets the same slot.
        EXPECT_EQ(textSlots.at(6), textSlots.at(14));
        // Every ordered pair is checked, each text paired with itself too: a lower rank exactly
        // when the comparison is negative, and equal ranks exactly when it is zero.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = 0; j < texts.size(); ++j) {
                const int expected = TextServices::localizedCaseInsensitiveCompare(texts.at(i), texts.at(j));
                const int a = ranks.rankOf(textSlots.at(i));
                const int b = ranks.rankOf(textSlots.at(j));
                const std::string where =
                    locale.name().toStdString() + ": " + texts.at(i).toStdString() + " / " + texts.at(j).toStdString();
                EXPECT_EQ(a < b, expected < 0) << where;
                EXPECT_EQ(a == b, expected == 0) << where;
            }
        }
    }
}

} // namespace
