/*
 * Pins the FIAP requirement table and the two value types built from it. The first test checks
 * that there are fifteen rows in allCases order, starting after none, spot-checks row contents,
 * and confirms that none has neither a row nor a work requirement. The second test feeds held
 * counts into FIAPRequirementProgress and checks its shortfall text and isAchieved. The third test
 * checks the per-distinction application work requirement, whether it is award based, and its
 * summary sentence.
 */
#include <gtest/gtest.h>

#include "engines/FIAPEngine.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FiapRequirement, TableHoldsFifteenRowsInLadderOrder)
{
    const QList<FIAPRequirement> &rows = FIAPEngine::requirements();
    ASSERT_EQ(rows.size(), 15);
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).distinction, allCases<FIAPDistinction>().at(i + 1));
    // Field order is distinction, metric, results, countries, works. For example, NFIAP needs 25
    // acceptances from 5 countries with 10 works.
    EXPECT_EQ(rows.first(), (FIAPRequirement{FIAPDistinction::nfiap, FIAPRequirementResultMetric::acceptances, 25, 5, 10}));
    EXPECT_EQ(rows.at(6), (FIAPRequirement{FIAPDistinction::efiapPlatinum, FIAPRequirementResultMetric::acceptances, 1200, 40, 300}));
    // Index 7 is Diamond 1, where the metric switches from acceptances to awards.
    EXPECT_EQ(rows.at(7), (FIAPRequirement{FIAPDistinction::efiapDiamond1, FIAPRequirementResultMetric::awards, 50, 10, 15}));
    EXPECT_EQ(rows.last(), (FIAPRequirement{FIAPDistinction::efiapDiamond8, FIAPRequirementResultMetric::awards, 950, 45, 300}));
    EXPECT_EQ(FIAPEngine::requirement(FIAPDistinction::none), std::nullopt);
    EXPECT_EQ(FIAPEngine::applicationWorkRequirement(FIAPDistinction::none), std::nullopt);
}

TEST(FiapRequirement, ProgressTextNamesEveryShortfall)
{
    struct Case {
        FIAPDistinction distinction;
        qint64 results, countries, works;
        QString text;
    };
    // Each shortfall is the required count minus the held count, and only positive ones are named,
    // in singular form when the gap is 1. Example: NFIAP with 0/4/9 gives 25 acceptances, 1
    // country, 1 work. A surplus never shows up: AFIAP with 500/50/50 is simply achieved.
    const QList<Case> cases = {
        {FIAPDistinction::nfiap, 25, 5, 10, u"NFIAP requirements achieved"_s},
        {FIAPDistinction::nfiap, 24, 5, 10, u"Need 1 acceptance"_s},
        {FIAPDistinction::nfiap, 0, 4, 9, u"Need 25 acceptances, 1 country, 1 work"_s},
        {FIAPDistinction::nfiap, 30, 2, 12, u"Need 3 countries"_s},
        {FIAPDistinction::nfiap, 0, 0, 0, u"Need 25 acceptances, 5 countries, 10 works"_s},
        {FIAPDistinction::afiap, 500, 50, 50, u"AFIAP requirements achieved"_s},
        {FIAPDistinction::efiapDiamond1, 49, 10, 15, u"Need 1 award"_s},
        {FIAPDistinction::efiapDiamond1, 0, 9, 13, u"Need 50 awards, 1 country, 2 works"_s},
        {FIAPDistinction::efiapDiamond8, 950, 45, 300, u"EFIAP/d8 requirements achieved"_s},
    };
    for (const Case &c : cases) {
        const FIAPRequirementProgress progress{*FIAPEngine::requirement(c.distinction), c.results, c.countries, c.works};
        EXPECT_EQ(progress.progressText(), c.text);
        // isAchieved must agree with the text exactly when no shortfall is left.
        EXPECT_EQ(progress.isAchieved(), c.text.endsWith(u"achieved"_s));
    }
}

TEST(FiapRequirement, WorkRequirementsAndSummaries)
{
    struct Case {
        FIAPDistinction target;
        qint64 acceptances, awards, countries;
        QString summary;
    };
    // The summaries use an em dash and ≥ signs, and write "award" or "acceptance" in singular when
    // the count is 1.
    const QString acceptance2in3 = u"5 photographs required \u2014 each \u22652 acceptances in \u22653 countries"_s;
    const QString acceptance3in5 = u"5 photographs required \u2014 each \u22653 acceptances in \u22655 countries"_s;
    const QString award1 = u"5 photographs required \u2014 each \u22651 award in \u22655 countries"_s;
    const QString award2 = u"5 photographs required \u2014 each \u22652 awards in \u22655 countries"_s;
    const QString award3 = u"5 photographs required \u2014 each \u22653 awards in \u22655 countries"_s;
    // The cases sample the ladder. NFIAP needs 2 acceptances in 3 countries, AFIAP and EFIAP need
    // 3 in 5, Bronze to Platinum need 1 award, Diamond 1 and 5 need 2 awards, and Diamond 6 and 8
    // need 3 awards. Each needs 5 photographs.
    const QList<Case> cases = {
        {FIAPDistinction::nfiap, 2, 0, 3, acceptance2in3},
        {FIAPDistinction::afiap, 3, 0, 5, acceptance3in5},
        {FIAPDistinction::efiap, 3, 0, 5, acceptance3in5},
        {FIAPDistinction::efiapBronze, 0, 1, 5, award1},
        {FIAPDistinction::efiapSilver, 0, 1, 5, award1},
        {FIAPDistinction::efiapGold, 0, 1, 5, award1},
        {FIAPDistinction::efiapPlatinum, 0, 1, 5, award1},
        {FIAPDistinction::efiapDiamond1, 0, 2, 5, award2},
        {FIAPDistinction::efiapDiamond5, 0, 2, 5, award2},
        {FIAPDistinction::efiapDiamond6, 0, 3, 5, award3},
        {FIAPDistinction::efiapDiamond8, 0, 3, 5, award3},
    };
    for (const Case &c : cases) {
        const auto requirement = FIAPEngine::applicationWorkRequirement(c.target);
        ASSERT_TRUE(requirement.has_value()) << shortCode(c.target).toStdString();
        // Field order is target, photographs, acceptances, awards, countries. Award-based rows
        // carry 0 acceptances.
        EXPECT_EQ(*requirement, (FIAPApplicationWorkRequirement{c.target, 5, c.acceptances, c.awards, c.countries}));
        // A requirement is award based exactly when it asks for at least one award.
        EXPECT_EQ(requirement->isAwardBased(), c.awards >= 1);
        EXPECT_EQ(requirement->summaryText(), c.summary);
    }
}

} // namespace
