/*
 * Tests turning score text into a score and back, and counting entry statuses into salon
 * statistics and an acceptance rate shown to one decimal place.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/TestSupport.h"
#include "workspaces/salons/SalonEntryTexts.h"
#include "workspaces/salons/SalonStatistics.h"

namespace {

TEST(ScoreText, WholeNumbersWithinSixtyFourBitsAreValid)
{
    struct Case {
        const char *text;
        bool valid;
        std::optional<qint64> value;
    };
    // Valid input is optional surrounding whitespace, one optional sign and decimal digits within
    // the qint64 range. Blank input is valid and means no score. Values just beyond the range are
    // rejected, as are a lone sign, decimals, thousands separators, inner spaces, words, doubled
    // signs and the last case's characters.
    const QList<Case> cases{
        {" 12 ", true, 12},
        {"+7", true, 7},
        {"-3", true, -3},
        {"007", true, 7},
        {"9223372036854775807", true, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", true, std::numeric_limits<qint64>::min()},
        {"", true, std::nullopt},
        {"   ", true, std::nullopt},
        {"9223372036854775808", false, std::nullopt},
        {"-9223372036854775809", false, std::nullopt},
        {"+", false, std::nullopt},
        {"-", false, std::nullopt},
        {"7.5", false, std::nullopt},
        {"1,000", false, std::nullopt},
        {"1 2", false, std::nullopt},
        {"twelve", false, std::nullopt},
        {"+-1", false, std::nullopt},
        {"\u0661\u0662", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const ParsedScore parsed = parseScoreText(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.valid, c.valid) << c.text;
        EXPECT_EQ(parsed.value, c.value) << c.text;
    }
    // An absent score is shown as a dash but edited as an empty text, so clearing the field
    // removes the score.
    EXPECT_EQ(scoreText(std::nullopt), QStringLiteral("\u2014"));
    EXPECT_EQ(scoreText(-5), QStringLiteral("-5"));
    EXPECT_EQ(editableScoreText(std::nullopt), QString());
}

TEST(SalonStatisticsTest, CountsJudgedEntriesAndTheRate)
{
    // The rate counts acceptances and awards over judged entries, leaving pending ones out: (2 +
    // 1) / (2 + 1 + 1) = 75.0%.
    const SalonStatistics mixed = SalonStatistics::fromStatusValues(
        {"Acceptance", "Acceptance", "FIAP Gold Medal", "Rejected", "Pending", "Pending", "Pending"});
    EXPECT_EQ(mixed.entryCount, 7);
    EXPECT_EQ(mixed.pendingCount, 3);
    EXPECT_EQ(mixed.rejectedCount, 1);
    EXPECT_EQ(mixed.acceptanceCount, 2);
    EXPECT_EQ(mixed.awardCount, 1);
    EXPECT_EQ(acceptanceRateText(mixed.acceptanceRate), QStringLiteral("75.0%"));

    // "accepted" is not a known status and counts as pending. "Trophy" and "Certificate" both
    // count as awards.
    const SalonStatistics unknown = SalonStatistics::fromStatusValues({"accepted", "Trophy", "Certificate"});
    EXPECT_EQ(unknown.pendingCount, 1);
    EXPECT_EQ(unknown.awardCount, 2);

    // One acceptance over three judged entries is 33.3%, rounded to one decimal place.
    EXPECT_EQ(acceptanceRateText(SalonStatistics::fromStatusValues({"Acceptance", "Rejected", "Rejected"}).acceptanceRate),
              QStringLiteral("33.3%"));
    const SalonStatistics empty = SalonStatistics::fromStatusValues({});
    EXPECT_EQ(empty.pendingCount, 0);
    // With no judged entries the rate is shown as 0.0%.
    EXPECT_EQ(acceptanceRateText(empty.acceptanceRate), QStringLiteral("0.0%"));
}

} // namespace
