/*
 * Checks the text helpers used for sorting and matching. It covers case-insensitive locale
 * comparison and the byte and collator sort keys that must order exactly as that comparison does.
 * It also covers a folding key that drops case and accents, canonical equality and code-point
 * order, decimal digits of any script, Unicode trimming and UUID text. The agreement test runs
 * every ordered pair of one shared table under seven default locales, each set by a scoped object.
 * The stable sort is checked against an insertion sort for order and, with a comparator that is
 * not a strict weak ordering, for losing or duplicating no element.
 */
#include <gtest/gtest.h>

#include <QCollatorSortKey>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to the overloads that take a locale, so those checks do not depend on the default locale.
const QLocale britishEnglish(QLocale::English, QLocale::UnitedKingdom);

TEST(TextServices, LocalizedComparisonIgnoresCaseButNotAccents)
{
    // Only the sign is checked. "apple" before "Banana" shows case is ignored, since plain UTF-16
    // order would put "B" (0x42) before "a" (0x61).
    EXPECT_LT(TextServices::localizedCaseInsensitiveCompare(u"apple"_s, u"Banana"_s, britishEnglish), 0);
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"a"_s, u"A"_s, britishEnglish), 0);
    EXPECT_NE(TextServices::localizedCaseInsensitiveCompare(u"\u00E9"_s, u"e"_s, britishEnglish), 0);
    // The default locale is pinned to en_GB by the test runner.
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"a"_s, u"A"_s), 0);
    // The collator sort keys must tie and order exactly where the comparison does.
    EXPECT_EQ(TextServices::localizedCaseInsensitiveSortKey(u"Zebra"_s)
                  .compare(TextServices::localizedCaseInsensitiveSortKey(u"zebra"_s)),
              0);
    EXPECT_LT(TextServices::localizedCaseInsensitiveSortKey(u"apple"_s)
                  .compare(TextServices::localizedCaseInsensitiveSortKey(u"Banana"_s)),
              0);
}

TEST(TextServices, FoldingKeyIgnoresAccentsAndFoldsCaseAsUnicodeDoes)
{
    // Each row pairs two texts with whether their folding keys must match. The Greek row checks
    // that capital sigma and the final small sigma fold alike.
    const struct {
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {u"\u00C9lan"_s, u"elan"_s, true},
        {u"Cafe\u0301"_s, u"CAF\u00C9"_s, true},
        {u"Tu\u0308rkiye"_s, u"T\u00DCRKIYE"_s, true},
        {u"Stra\u00DFe"_s, u"STRASSE"_s, true},            // full folding: "ß" is "ss"
        {u"\uFB01sh"_s, u"FISH"_s, true},                  // the "fi" ligature folds to "fi"
        {u"\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3"_s, u"\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2"_s, true},
        {u"\u0130stanbul"_s, u"istanbul"_s, true},         // the dot above is a mark
        {u"K\u0131rm\u0131z\u0131"_s, u"Kirmizi"_s, false}, // the dotless i is a letter of its own
        {u"KIRMIZI"_s, u"kirmizi"_s, true},
        {u"elan"_s, u"elen"_s, false},
    };
    for (const auto &c : cases) {
        // Keys are compared for equality only, and the streamed texts name the failing row.
        EXPECT_EQ(TextServices::foldingKey(c.a) == TextServices::foldingKey(c.b), c.same)
            << c.a.toStdString() << " / " << c.b.toStdString();
    }
}

// Texts that differ in case, accents, composition, punctuation, spacing and script.
const QStringList &collationTable()
{
    // Built once on first call and returned by reference. The table has 38 texts, including the
    // empty text, a spaces-only text, composed and decomposed accents, and digits in two scripts.
    static const QStringList texts = {
        u"alpha"_s, u"Alpha"_s, u"BETA"_s, u"beta"_s, u"salon a"_s, u"Salon B"_s, u"Salon b"_s, u"salonb"_s,
        u"\u00C9clair"_s, u"eclair"_s, u"E\u0301clair"_s, u"Eclair"_s, u"Caf\u00E9"_s, u"Cafe\u0301"_s,
        u"CAFE"_s, u"K\u0131rm\u0131z\u0131"_s, u"Kirmizi"_s, u"KIRMIZI"_s, u"\u0130stanbul"_s, u"Stra\u00DFe"_s,
        u"strasse"_s, u"\u00C5ngstr\u00F6m"_s, u"Angstrom"_s, u"\u00D6l\u00E7ek"_s, u"Zebra"_s, u"zebra"_s,
        u"Z-10"_s, u"Z 10"_s, u"z10"_s, u"O'Neil"_s, u"ONeil"_s, u""_s, u"  "_s, u"2026/1"_s,
        u"\u0662\u0660\u0662\u0666"_s, u"\u65E5\u672C"_s, u"Tu\u0308rkiye"_s, u"T\u00FCrkiye"_s,
    };
    return texts;
}

int sign(int value)
{
    // Reduces a comparison result of any magnitude to -1, 0 or 1: 5 gives 1 - 0 = 1, and -3 gives
    // 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

TEST(TextServices, SortKeysAgreeWithTheComparisonInEveryLocale)
{
    const QList<QLocale> locales = {QLocale::c(), QLocale(u"POSIX"_s), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                    QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden),
                                    QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::French, QLocale::France)};
    const QStringList &texts = collationTable();
    for (const QLocale &locale : locales) {
        // Held for the whole pass, so the overloads without a locale below work under this locale.
        const ScopedDefaultLocale scope(locale);
        // Keys are built under the same default locale as the comparisons they are checked
        // against.
        QList<QByteArray> keys;
        QList<QCollatorSortKey> qtKeys;
        for (const QString &text : texts) {
            keys.append(TextServices::localizedCaseInsensitiveKey(text));
            qtKeys.append(TextServices::localizedCaseInsensitiveSortKey(text));
        }
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = 0; j < texts.size(); ++j) {
                // The default-locale order is the reference for the rest of the pass. With 38
                // texts each locale checks 38 × 38 = 1444 pairs, a text against itself included.
                const int order = TextServices::localizedCaseInsensitiveCompare(texts[i], texts[j]);
                const std::string where = locale.name().toStdString() + ": " + texts[i].toStdString() + " / "
                    + texts[j].toStdString();
                // Swapping the operands must flip the sign, and a tie must stay a tie.
                EXPECT_EQ(sign(order), -sign(TextServices::localizedCaseInsensitiveCompare(texts[j], texts[i])))
                    << where;
                EXPECT_EQ(sign(TextServices::localizedCaseInsensitiveCompare(texts[i], texts[j], locale)), sign(order))
                    << where;
                // Byte keys compared as raw bytes must order and tie exactly as the comparison
                // does.
                EXPECT_EQ(sign(keys[i].compare(keys[j])), sign(order)) << where;
                EXPECT_EQ(sign(qtKeys[i].compare(qtKeys[j])), sign(order)) << where;
            }
        }
    }
}

TEST(TextServices, CLocaleCollatesByTheRootCollationIgnoringCase)
{
    const ScopedDefaultLocale scope(QLocale::c());
    QStringList texts = {u"BETA"_s, u"Salon B"_s, u"alpha"_s, u"salon a"_s, u"\u00C9clair"_s, u"f"_s, u"eclair"_s,
                         u"E\u0301CLAIR"_s};
    mergeStringRunsCaseInsensitive(texts);
    // Case is ignored; an accent orders after the plain letter and before the next letter.
    EXPECT_EQ(texts, QStringList({u"alpha"_s, u"BETA"_s, u"eclair"_s, u"\u00C9clair"_s, u"E\u0301CLAIR"_s, u"f"_s,
                                  u"salon a"_s, u"Salon B"_s}));
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"salon a"_s, u"SALON A"_s), 0);
    EXPECT_NE(TextServices::localizedCaseInsensitiveCompare(u"\u00E9"_s, u"e"_s), 0);
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"Cafe\u0301"_s, u"CAF\u00C9"_s), 0);
    // Exactly 1 is expected here, not just a positive value.
    EXPECT_EQ(TextServices::localizedCaseInsensitiveCompare(u"BETA"_s, u"alpha"_s, QLocale(u"POSIX"_s)), 1);
}

TEST(TextServices, CanonicalEqualityAndCodePointOrder)
{
    // A decomposed "e" plus combining acute equals the precomposed letter; without the mark the
    // texts differ.
    EXPECT_TRUE(TextServices::canonicallyEqual(u"Cafe\u0301"_s, u"Caf\u00E9"_s));
    EXPECT_FALSE(TextServices::canonicallyEqual(u"Cafe"_s, u"Caf\u00E9"_s));
    // The key is the composed form: "c" plus combining cedilla becomes one letter, and an already
    // composed text comes back unchanged.
    EXPECT_EQ(TextServices::canonicalKey(u"Curac\u0327ao"_s), u"Cura\u00E7ao"_s);
    EXPECT_EQ(TextServices::canonicalKey(u"Cura\u00E7ao"_s), u"Cura\u00E7ao"_s);
    EXPECT_NE(TextServices::canonicalKey(u"Curacao"_s), u"Cura\u00E7ao"_s);
    // Raw code points with no case folding: "B" is 0x42 and "a" is 0x61.
    EXPECT_LT(TextServices::codePointCompare(u"B"_s, u"a"_s), 0);
    // Canonically equivalent texts tie, so the comparison works on normalized forms rather than
    // the raw units.
    EXPECT_EQ(TextServices::codePointCompare(u"Cafe\u0301"_s, u"Caf\u00E9"_s), 0);
    // U+1F600 is above U+FFFD by code point although its first UTF-16 unit is lower.
    EXPECT_GT(TextServices::codePointCompare(QString::fromUcs4(U"\U0001F600"), u"\uFFFD"_s), 0);
    EXPECT_LT(TextServices::codePointCompare(u"ab"_s, u"abc"_s), 0);
}

TEST(TextServices, DecimalNumbersOfAnyScriptCountByTheirDigitValues)
{
    // Each text maps to the number its digits spell, or to no value. Each mathematical digit takes
    // two UTF-16 units but counts as one digit.
    const QList<std::pair<QString, std::optional<qint64>>> cases = {
        {u"2026"_s, 2026},
        {u"\u0662\u0660\u0662\u0666"_s, 2026},          // Arabic-Indic
        {u"\u0968\u0966\u0968\u096C"_s, 2026},          // Devanagari
        {u"19\U0001D7D7\U0001D7D7"_s, 1999},              // mathematical digits, beyond the basic plane
        {u"20\u00B226"_s, std::nullopt},                   // a superscript two is no decimal digit
        {u"2O26"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &[digits, value] : cases)
        EXPECT_EQ(TextServices::decimalNumber(digits), value) << digits.toStdString();
}

TEST(TextServices, TrimmingRemovesUnicodeSpacesAndLineBreaks)
{
    // Leading tab, line feed and no-break space go, and so do the trailing em space and CR LF.
    EXPECT_EQ(TextServices::trimmed(u" \t\n\u00A0Macro\u2003\r\n"_s), u"Macro"_s);
    EXPECT_EQ(TextServices::trimmed(u"  "_s), QString());
}

TEST(TextServices, UUIDTextIsUpperCaseAndWellFormed)
{
    // Built once, it accepts only upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
    static const QRegularExpression pattern(
        u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
    const QString first = TextServices::newUUIDString();
    EXPECT_TRUE(pattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, TextServices::newUUIDString());
}

// key orders the first sort test, and title and salon order the second. serial records the
// starting position, so the order of equal elements can be checked.
struct Record {
    int key;
    QString title;
    QString salon;
    int serial;
};

// Insertion sort as the reference for a stable sort under a valid ordering.
std::vector<Record> insertionReference(std::vector<Record> items)
{
    // An element moves left only while strictly less than its neighbour, so equal keys never pass
    // each other and the result is stable.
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
    // Covers empty, one- and two-element inputs, sizes just below, at and above 16, and larger
    // inputs.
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
            // Matching serials at every index show that equal keys kept their input order.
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
    // "Sunrise" ties "sunrise", and "sunrise" ties another "Sunrise", yet two "Sunrise" records
    // with different salons are ordered, so ties are not transitive. Salons compare as text, so
    // "Salon 10" precedes "Salon 4".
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
    // Finding 0 to 999 in turn after sorting the serials shows every record survived exactly once.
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
