/*
 * Tests the free functions that count and describe entries: qualifying and award counts, the
 * acceptance rate and its percentage text, the patronage text and label of an entry's salon, and
 * counted texts with their plural.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

TEST(EntryFigures, CountsQualifyingResultsAwardsAndTheAcceptanceRate)
{
    TestRecords records;
    for (const char *status : {"Acceptance", "Rejected", "Pending", "FIAP Gold Medal", "bogus"})
        records.entry({.statusValue = QString::fromUtf8(status)});
    // Of the five statuses, Acceptance and the medal qualify and only the medal is an award. The
    // rate's denominator is 3 (Acceptance, Rejected, medal), so it is 2/3, shown as "66.7%".
    EXPECT_EQ(qualifyingResultCount(records.entries()), 2);
    EXPECT_EQ(awardResultCount(records.entries()), 1);
    EXPECT_DOUBLE_EQ(acceptanceRate(records.entries()), 2.0 / 3.0);
    EXPECT_EQ(percentageText(acceptanceRate(records.entries())), QStringLiteral("66.7%"));

    TestRecords pendingOnly;
    pendingOnly.entry({.statusValue = QStringLiteral("Pending")});
    // With no judged result, and with no entries at all, the rate is 0 rather than a division by
    // zero.
    EXPECT_EQ(acceptanceRate(pendingOnly.entries()), 0.0);
    EXPECT_EQ(acceptanceRate({}), 0.0);
    EXPECT_EQ(percentageText(0.0), QStringLiteral("0.0%"));

    TestRecords rejected;
    rejected.entry({.statusValue = QStringLiteral("Rejected")});
    rejected.entry({.statusValue = QStringLiteral("Acceptance")});
    rejected.entry({.statusValue = QStringLiteral("Pending")});
    // Pending is left out, so one acceptance of two judged entries gives 0.5.
    EXPECT_DOUBLE_EQ(acceptanceRate(rejected.entries()), 0.5);
}

TEST(EntryFigures, PatronageTextsListTheSalonsPatronagesInTheirOwnOrders)
{
    struct Case {
        SalonModel::Fields salon;
        bool hasSalon;
        QString text;
        QString credit;
    };
    // The text lists patronages in one order ("PSA, GPU") while the label uses another ("GPU +
    // PSA"). No patronage gives "None"/"Standard", no salon gives a dash for both, and BPE alone
    // is labelled "Standard".
    const Case cases[] = {
        {{.hasIAAPPatronage = true, .hasUKICPGPatronage = true}, true, QStringLiteral("IAAP, UKICPG"), QStringLiteral("IAAP")},
        {{}, true, QStringLiteral("None"), QStringLiteral("Standard")},
        {{}, false, QStringLiteral("—"), QStringLiteral("—")},
        {{.hasPSAPatronage = true, .hasGPUPatronage = true}, true, QStringLiteral("PSA, GPU"), QStringLiteral("GPU + PSA")},
        {{.hasFIAPPatronage = true, .hasIAAPPatronage = true}, true, QStringLiteral("FIAP, IAAP"), QStringLiteral("FIAP + IAAP")},
        {{.hasBPEPatronage = true}, true, QStringLiteral("BPE"), QStringLiteral("Standard")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TestRecords records;
        // A case without a salon gives the entry a null salon.
        EntryModel *entry = records.entry({.salon = c.hasSalon ? records.salon(c.salon) : nullptr});
        EXPECT_EQ(patronageText(*entry), c.text);
        EXPECT_EQ(patronageLabel(*entry), c.credit);
    }
}

TEST(EntryFigures, CountedTextsAreSingularOnlyForOne)
{
    EXPECT_EQ(countedText(0, QStringLiteral(" image")), QStringLiteral("0 images"));
    EXPECT_EQ(countedText(1, QStringLiteral(" image")), QStringLiteral("1 image"));
    // Large counts are written without digit grouping.
    EXPECT_EQ(countedText(12400, QStringLiteral(" image")), QStringLiteral("12400 images"));
}
