/*
 * Checks UKICPG levels against acceptance and award counts from TestRecords entries at patronised
 * salons. Every counted result is an acceptance, and a fixed set of them are also awards. A level
 * needs both a minimum number of acceptances and a minimum number of awards, and the highest level
 * has no next requirement. The raw strings and numbered post-nominal letters of the eleven levels
 * are also pinned.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "engines/UKICPGEngine.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(UKICPGEngine, LevelsFromAcceptancesAndAwards)
{
    struct Case {
        qint64 acceptances; // plain acceptances
        qint64 awards;      // HMs, counted as acceptances too
        UKICPGLevel current;
        std::optional<UKICPGRequirement> next;
    };
    // Each HM counts once as an award and once as an acceptance, so 24 + 1 gives level 2's 25 and
    // 1. 740 + 10 = 750 acceptances stops at level 4, since level 5 needs 20 awards. Level 10
    // needs 1000 and 100, and once reached nothing follows.
    const Case cases[] = {
        {0, 0, UKICPGLevel::unranked, UKICPGRequirement{UKICPGLevel::level1, 10, 0}},
        {9, 0, UKICPGLevel::unranked, UKICPGRequirement{UKICPGLevel::level1, 10, 0}},
        {10, 0, UKICPGLevel::level1, UKICPGRequirement{UKICPGLevel::level2, 25, 1}},
        {25, 0, UKICPGLevel::level1, UKICPGRequirement{UKICPGLevel::level2, 25, 1}},
        {24, 1, UKICPGLevel::level2, UKICPGRequirement{UKICPGLevel::level3, 50, 5}},
        {45, 5, UKICPGLevel::level3, UKICPGRequirement{UKICPGLevel::level4, 100, 10}},
        {740, 10, UKICPGLevel::level4, UKICPGRequirement{UKICPGLevel::level5, 200, 20}},
        {900, 99, UKICPGLevel::level9, UKICPGRequirement{UKICPGLevel::level10, 1000, 100}},
        {900, 100, UKICPGLevel::level10, std::nullopt},
    };
    for (const Case &c : cases) {
        TestRecords records;
        SalonModel *salon = records.salon({.hasUKICPGPatronage = true});
        records.entries(c.acceptances, salon, u"Acceptance"_s);
        records.entries(c.awards, salon, u"HM (Honourable Mention)"_s);
        const UKICPGStatus status = UKICPGEngine::status(records.entries());
        EXPECT_EQ(status.totalAcceptances, c.acceptances + c.awards);
        EXPECT_EQ(status.totalAwards, c.awards);
        EXPECT_EQ(status.currentLevel, c.current) << c.acceptances << "/" << c.awards;
        EXPECT_EQ(status.nextRequirement, c.next) << c.acceptances << "/" << c.awards;
    }
}

TEST(UKICPGEngine, WhatCounts)
{
    TestRecords records;
    // The Club IAAP type on this salon does not affect UKICPG counting; only the UKICPG patronage
    // flag matters.
    SalonModel *ukicpg = records.salon({.iaapTypeValue = u"Club"_s, .hasUKICPGPatronage = true});
    SalonModel *other = records.salon({.hasBPEPatronage = true});
    const QStringList awards = {u"IAAP Gold Medal"_s,
                                u"FIAP Gold Medal"_s,
                                u"IAAP Silver Medal"_s,
                                u"FIAP Silver Medal"_s,
                                u"IAAP Bronze Medal"_s,
                                u"FIAP Bronze Medal"_s,
                                u"IAAP Ribbon"_s,
                                u"FIAP Ribbon"_s,
                                u"HM (Honourable Mention)"_s,
                                u"Diploma"_s};
    for (const QString &result : awards)
        records.entries(1, ukicpg, result);
    // These count as acceptances but not as awards.
    for (const QString &result : {u"Trophy"_s, u"Certificate"_s, u"Acceptance"_s})
        records.entries(1, ukicpg, result);
    // The abbreviation "HM", an empty result, Pending and Rejected are not counted.
    for (const QString &result : {u"Pending"_s, u"Rejected"_s, u"HM"_s, QString()})
        records.entries(1, ukicpg, result);
    records.entries(1, other, u"IAAP Gold Medal"_s);
    records.entry({.statusValue = u"Acceptance"_s});

    // The ten awards and three plain results qualify in input order. The unpatronised salon's gold
    // and the entry with no salon do not.
    EXPECT_EQ(UKICPGEngine::qualifyingEntries(records.entries()), records.entries().mid(0, 13));
    const UKICPGStatus status = UKICPGEngine::status(records.entries());
    EXPECT_EQ(status.totalAcceptances, 13);
    EXPECT_EQ(status.totalAwards, 10);
}

TEST(UKICPGEngine, LevelsAndLetters)
{
    const QStringList raws = {u"Unranked"_s,        u"Novice (L1)"_s,       u"Proficient (L2)"_s,
                              u"Veteran (L3)"_s,    u"Expert (L4)"_s,       u"Paragon (L5)"_s,
                              u"Master (L6)"_s,     u"Grand Master (L7)"_s, u"Legend (L8)"_s,
                              u"Super Hero (L9)"_s, u"God Like (L10)"_s};
    ASSERT_EQ(allCases<UKICPGLevel>().size(), 11);
    for (qsizetype i = 0; i < 11; ++i) {
        const UKICPGLevel level = allCases<UKICPGLevel>()[i];
        EXPECT_EQ(rawValue(level), raws[i]);
        EXPECT_EQ(fromRawValue<UKICPGLevel>(raws[i]), level);
        // Letters are the level number after "UKICPG-", and the unranked level has none.
        EXPECT_EQ(postNominalLetters(level),
                  i == 0 ? std::nullopt : std::optional<QString>(u"UKICPG-%1"_s.arg(i)));
    }
    // Level 10 keeps both digits.
    EXPECT_EQ(postNominalLetters(UKICPGLevel::level10), u"UKICPG-10"_s);
    EXPECT_EQ(fromRawValue<UKICPGLevel>(u"god like (l10)"_s), std::nullopt);
}

} // namespace
