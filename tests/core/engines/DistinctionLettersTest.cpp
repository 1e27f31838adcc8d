/*
 * Tests which post-nominal letters distinctionLetters gives for a career. FIAP letters come only
 * from the distinction passed in, whatever the entries show. The other federations' letters are
 * worked out from entries at a single salon whose patronage flags each case sets. The letters are
 * expected in a fixed order: FIAP, IAAP, GPU, BPE, then UKICPG.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "engines/DistinctionLetters.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DistinctionLetters, FIAPLettersComeFromTheAwardedDistinction)
{
    const QList<std::pair<FIAPDistinction, QStringList>> cases = {
        {FIAPDistinction::none, {}},
        {FIAPDistinction::nfiap, {u"NFIAP"_s}},
        {FIAPDistinction::efiapGold, {u"EFIAP/g"_s}},
        {FIAPDistinction::efiapDiamond8, {u"EFIAP/d8"_s}},
    };
    for (const auto &[distinction, expected] : cases)
        EXPECT_EQ(distinctionLetters({}, distinction), expected) << rawValue(distinction).toStdString();
}

TEST(DistinctionLetters, ComputedLevelsInFederationOrder)
{
    struct Case {
        const char *name;
        // With 300 acceptances this gives 300 BPE points, the BPE5 threshold, while the points of
        // the other federations reach the levels the case expects.
        qint64 internationalGPUAcceptances; // 2 GPU points, 5 IAAP points and 1 BPE point each
        bool iaapPatronage;
        bool bpePatronage;
        bool ukicpgPatronage;
        FIAPDistinction fiap;
        QStringList letters;
    };
    const Case cases[] = {
        {"GPU crown 2 and UKICPG level 3",
         300,
         false,
         false,
         true,
         FIAPDistinction::none,
         {u"GPU Crown2"_s, u"UKICPG-3"_s}},
        {"every federation",
         300,
         true,
         true,
         true,
         FIAPDistinction::afiap,
         {u"AFIAP"_s, u"TIAAP"_s, u"GPU Crown2"_s, u"BPE5"_s, u"UKICPG-3"_s}},
        {"below every first level", 5, true, true, true, FIAPDistinction::none, {}},
        // A FIAP-patronised career gives no FIAP letters unless the distinction is awarded.
        {"no awarded FIAP distinction",
         300,
         true,
         false,
         false,
         FIAPDistinction::none,
         {u"TIAAP"_s, u"GPU Crown2"_s}},
    };
    for (const Case &c : cases) {
        TestRecords records;
        SalonModel *salon = records.salon({.hasFIAPPatronage = true,
                                           .fiapReference = u"2025/100"_s,
                                           .hasIAAPPatronage = c.iaapPatronage,
                                           .iaapTypeValue = u"International"_s,
                                           .hasGPUPatronage = true,
                                           .hasBPEPatronage = c.bpePatronage,
                                           .hasUKICPGPatronage = c.ukicpgPatronage});
        records.entries(c.internationalGPUAcceptances, salon, u"Acceptance"_s);
        // Five ribbons: UKICPG level 3 needs 50 acceptances with 5 awards.
        records.entries(c.internationalGPUAcceptances >= 50 ? 5 : 0, salon, u"FIAP Ribbon"_s);
        // The expected letters change only with patronage, so a federation without patronage of
        // the salon gives no letters.
        EXPECT_EQ(distinctionLetters(records.entries(), c.fiap), c.letters) << c.name;
    }
}

} // namespace
