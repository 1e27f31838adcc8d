/*
 * Pins every text form of FIAPDistinction against a hand-written table. The first test walks
 * allCases and the table side by side by index. For each case it checks the raw title, the short
 * code, the post-nominal letters (absent only for none) and the round trip from the title back to
 * the case. The second test shows that parsing accepts only the exact title: case, the short code
 * and surrounding spaces all fail.
 */
#include <gtest/gtest.h>

#include "engines/FIAPDistinction.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One row per distinction. letters is nullopt only for none.
struct DistinctionRow {
    FIAPDistinction distinction;
    QString title;
    QString code;
    std::optional<QString> letters;
};

const QList<DistinctionRow> &distinctionTable()
{
    // Built once, on the first call. The row order must match allCases, because the test pairs
    // them by index.
    static const QList<DistinctionRow> rows = {
        {FIAPDistinction::none, u"No Distinction"_s, u"None"_s, std::nullopt},
        {FIAPDistinction::nfiap, u"Novice FIAP (NFIAP)"_s, u"NFIAP"_s, u"NFIAP"_s},
        {FIAPDistinction::afiap, u"Artist FIAP (AFIAP)"_s, u"AFIAP"_s, u"AFIAP"_s},
        {FIAPDistinction::efiap, u"Excellence FIAP (EFIAP)"_s, u"EFIAP"_s, u"EFIAP"_s},
        {FIAPDistinction::efiapBronze, u"Excellence FIAP Bronze (EFIAP/b)"_s, u"EFIAP/b"_s, u"EFIAP/b"_s},
        {FIAPDistinction::efiapSilver, u"Excellence FIAP Silver (EFIAP/s)"_s, u"EFIAP/s"_s, u"EFIAP/s"_s},
        {FIAPDistinction::efiapGold, u"Excellence FIAP Gold (EFIAP/g)"_s, u"EFIAP/g"_s, u"EFIAP/g"_s},
        {FIAPDistinction::efiapPlatinum, u"Excellence FIAP Platinum (EFIAP/p)"_s, u"EFIAP/p"_s, u"EFIAP/p"_s},
        {FIAPDistinction::efiapDiamond1, u"Excellence FIAP Diamond 1 (EFIAP/d1)"_s, u"EFIAP/d1"_s, u"EFIAP/d1"_s},
        {FIAPDistinction::efiapDiamond2, u"Excellence FIAP Diamond 2 (EFIAP/d2)"_s, u"EFIAP/d2"_s, u"EFIAP/d2"_s},
        {FIAPDistinction::efiapDiamond3, u"Excellence FIAP Diamond 3 (EFIAP/d3)"_s, u"EFIAP/d3"_s, u"EFIAP/d3"_s},
        {FIAPDistinction::efiapDiamond4, u"Excellence FIAP Diamond 4 (EFIAP/d4)"_s, u"EFIAP/d4"_s, u"EFIAP/d4"_s},
        {FIAPDistinction::efiapDiamond5, u"Excellence FIAP Diamond 5 (EFIAP/d5)"_s, u"EFIAP/d5"_s, u"EFIAP/d5"_s},
        {FIAPDistinction::efiapDiamond6, u"Excellence FIAP Diamond 6 (EFIAP/d6)"_s, u"EFIAP/d6"_s, u"EFIAP/d6"_s},
        {FIAPDistinction::efiapDiamond7, u"Excellence FIAP Diamond 7 (EFIAP/d7)"_s, u"EFIAP/d7"_s, u"EFIAP/d7"_s},
        {FIAPDistinction::efiapDiamond8, u"Excellence FIAP Diamond 8 (EFIAP/d8)"_s, u"EFIAP/d8"_s, u"EFIAP/d8"_s},
    };
    return rows;
}

TEST(FiapDistinction, CasesTitlesCodesAndLettersFollowTheLadder)
{
    const QList<FIAPDistinction> &cases = allCases<FIAPDistinction>();
    // An ASSERT, not an EXPECT, so a count mismatch stops the test before at(i) could run past the
    // table.
    ASSERT_EQ(cases.size(), distinctionTable().size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const DistinctionRow &row = distinctionTable().at(i);
        EXPECT_EQ(cases.at(i), row.distinction) << i;
        EXPECT_EQ(rawValue(row.distinction), row.title);
        EXPECT_EQ(shortCode(row.distinction), row.code);
        EXPECT_EQ(postNominalLetters(row.distinction), row.letters);
        // The round trip reads the title, not the short code. The next test shows that a short
        // code such as "NFIAP" is rejected.
        EXPECT_EQ(fromRawValue<FIAPDistinction>(row.title), row.distinction);
    }
}

TEST(FiapDistinction, ReadingARawValueIsExact)
{
    // Lower case, the short code, a leading space, a trailing space, and an empty string: each
    // must give nullopt.
    const QList<QString> unknown = {u"novice fiap (nfiap)"_s, u"NFIAP"_s, u" Novice FIAP (NFIAP)"_s,
                                    u"Novice FIAP (NFIAP) "_s, QString()};
    for (const QString &text : unknown)
        EXPECT_EQ(fromRawValue<FIAPDistinction>(text), std::nullopt) << text.toStdString();
    EXPECT_EQ(fromRawValue<FIAPDistinction>(u"No Distinction"_s), FIAPDistinction::none);
}

} // namespace
