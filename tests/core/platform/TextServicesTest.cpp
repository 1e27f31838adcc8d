#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QLocale britishEnglish(QLocale::English, QLocale::UnitedKingdom);

TEST(TextServices, LocalizedComparisonIgnoresCaseButNotAccents)
{
    EXPECT_LT(TextServices::localizedCaseInsensitiveCompare(u"apple"_s, u"Banana"_s, britishEnglish), 0);
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"a"_s, u"A"_s, britishEnglish), 0);
    EXPECT_NE(TextServices::localizedCaseInsensitiveCompare(u"\u00E9"_s, u"e"_s, britishEnglish), 0);
    // The default locale is pinned to en_GB by the test runner.
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"a"_s, u"A"_s), 0);
    EXPECT_EQ(TextServices::localizedCaseInsensitiveSortKey(u"Zebra"_s)
                  .compare(TextServices::localizedCaseInsensitiveSortKey(u"zebra"_s)),
              0);
    EXPECT_LT(TextServices::localizedCaseInsensitiveSortKey(u"apple"_s)
                  .compare(TextServices::localizedCaseInsensitiveSortKey(u"Banana"_s)),
              0);
}

TEST(TextServices, FoldingKeyIgnoresCaseAndAccents)
{
    EXPECT_EQ(TextServices::foldingKey(u"\u00C9lan"_s), TextServices::foldingKey(u"elan"_s));
    EXPECT_EQ(TextServices::foldingKey(u"Cafe\u0301"_s), TextServices::foldingKey(u"CAF\u00C9"_s));
    EXPECT_EQ(TextServices::foldingKey(u"Stra\u00DFe"_s), TextServices::foldingKey(u"STRASSE"_s));
    EXPECT_NE(TextServices::foldingKey(u"elan"_s), TextServices::foldingKey(u"elen"_s));
}

TEST(TextServices, CanonicalEqualityAndCodePointOrder)
{
    EXPECT_TRUE(TextServices::canonicallyEqual(u"Cafe\u0301"_s, u"Caf\u00E9"_s));
    EXPECT_FALSE(TextServices::canonicallyEqual(u"Cafe"_s, u"Caf\u00E9"_s));
    EXPECT_LT(TextServices::codePointCompare(u"B"_s, u"a"_s), 0);
    EXPECT_EQ(TextServices::codePointCompare(u"Cafe\u0301"_s, u"Caf\u00E9"_s), 0);
    // U+1F600 is above U+FFFD by code point although its first UTF-16 unit is lower.
    EXPECT_GT(TextServices::codePointCompare(QString::fromUcs4(U"\U0001F600"), u"\uFFFD"_s), 0);
    EXPECT_LT(TextServices::codePointCompare(u"ab"_s, u"abc"_s), 0);
}

TEST(TextServices, TrimmingRemovesUnicodeSpacesAndLineBreaks)
{
    EXPECT_EQ(TextServices::trimmed(u" \t\n\u00A0Macro\u2003\r\n"_s), u"Macro"_s);
    EXPECT_EQ(TextServices::trimmed(u"  "_s), QString());
}

TEST(TextServices, UUIDTextIsUpperCaseAndWellFormed)
{
    static const QRegularExpression pattern(
        u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
    const QString first = TextServices::newUUIDString();
    EXPECT_TRUE(pattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, TextServices::newUUIDString());
}

struct Record {
    int key;
    QString title;
    QString salon;
    int serial;
};

// Insertion sort as the reference for a stable sort under a valid ordering.
std::vector<Record> insertionReference(std::vector<Record> items)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && items[j].key < items[j - 1].key) {
            std::swap(items[j], items[j - 1]);
            --j;
        }
    }
    return items;
}

TEST(StableSort, MatchesInsertionSortAndKeepsEqualElementsInOrder)
{
    QRandomGenerator random(42);
    for (int size : {0, 1, 2, 15, 16, 17, 33, 100, 1000}) {
        std::vector<Record> items;
        for (int i = 0; i < size; ++i)
            items.push_back({int(random.bounded(10)), {}, {}, i});
        std::vector<Record> sorted = items;
        stableSortInPlace(sorted, [](const Record &a, const Record &b) { return a.key < b.key; });
        const std::vector<Record> reference = insertionReference(items);
        ASSERT_EQ(sorted.size(), reference.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            EXPECT_EQ(sorted[i].key, reference[i].key);
            EXPECT_EQ(sorted[i].serial, reference[i].serial) << "size " << size << " index " << i;
        }
    }
}

TEST(StableSort, NonTransitiveComparatorGivesAPermutation)
{
    // Titles that are equal but for case tie; byte-equal titles are ordered by salon. Such a
    // relation is not a strict weak ordering.
    QRandomGenerator random(7);
    const QStringList titles = {u"Sunrise"_s, u"sunrise"_s, u"SUNRISE"_s, u"Dawn"_s, u"dawn"_s};
    std::vector<Record> items;
    for (int i = 0; i < 1000; ++i) {
        items.push_back({0, titles[random.bounded(int(titles.size()))],
                         QStringLiteral("Salon %1").arg(random.bounded(50)), i});
    }
    auto precedes = [](const Record &a, const Record &b) {
        const int byCase = TextServices::localizedCaseInsensitiveCompare(a.title, b.title);
        if (byCase != 0)
            return byCase < 0;
        if (a.title == b.title)
            return a.salon < b.salon;
        return false;
    };
    std::vector<Record> sorted = items;
    stableSortInPlace(sorted, precedes);
    std::vector<int> serials;
    for (const Record &record : sorted)
        serials.push_back(record.serial);
    std::sort(serials.begin(), serials.end());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(serials[std::size_t(i)], i);
}

TEST(StableSort, StringRunsSortCaseInsensitivelyAndStably)
{
    QStringList texts = {u"banana"_s, u"Apple"_s, u"apple"_s, u"\u00C9clair"_s, u"Banana"_s, u"cherry"_s};
    mergeStringRunsCaseInsensitive(texts);
    const QStringList expected = {u"Apple"_s, u"apple"_s, u"banana"_s, u"Banana"_s, u"cherry"_s,
                                  u"\u00C9clair"_s};
    EXPECT_EQ(texts, expected);
}

} // namespace
