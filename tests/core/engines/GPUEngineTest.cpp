/*
 * Checks GPUEngine scoring and levels using TestRecords careers. Each result status maps to
 * points, and GPU patronage doubles them. Only salons whose scope is exactly "International"
 * score. Crown levels switch at fixed point totals, and the tests check the GPULevel text forms
 * and thresholds. Membership stays current through the last valid local day in London.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "engines/GPUEngine.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one entry with the given status at one salon with these fields, and returns the career's
// total points.
qint64 pointsOf(const SalonModel::Fields &salonFields, const QString &status)
{
    TestRecords records;
    records.entries(1, records.salon(salonFields), status);
    return GPUEngine::status(records.entries()).totalPoints;
}

TEST(GPUEngine, PointsOfOneResult)
{
    struct Case {
        QString status;
        qint64 single;
    };
    // Medals and Trophy give 4, ribbons, HM, Certificate and Diploma give 2, and Acceptance gives
    // 1. Matching is case sensitive, so "acceptance" gives 0.
    const Case cases[] = {
        {u"IAAP Gold Medal"_s, 4},
        {u"FIAP Gold Medal"_s, 4},
        {u"IAAP Silver Medal"_s, 4},
        {u"FIAP Silver Medal"_s, 4},
        {u"IAAP Bronze Medal"_s, 4},
        {u"FIAP Bronze Medal"_s, 4},
        {u"Trophy"_s, 4},
        {u"IAAP Ribbon"_s, 2},
        {u"FIAP Ribbon"_s, 2},
        {u"HM (Honourable Mention)"_s, 2},
        {u"Certificate"_s, 2},
        {u"Diploma"_s, 2},
        {u"Acceptance"_s, 1},
        {u"Pending"_s, 0},
        {u"Rejected"_s, 0},
        {u"acceptance"_s, 0},
        {QString(), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pointsOf({.iaapTypeValue = u"International"_s}, c.status), c.single)
            << c.status.toStdString();
        // GPU patronage doubles every value, and 0 stays 0.
        EXPECT_EQ(pointsOf({.iaapTypeValue = u"International"_s, .hasGPUPatronage = true}, c.status),
                  2 * c.single)
            << c.status.toStdString();
    }
}

TEST(GPUEngine, OnlyInternationalSalonsScore)
{
    // The scope must match "International" exactly, so lower case or an empty scope scores
    // nothing.
    for (const QString &scope : {u"National"_s, u"Interclub"_s, u"Club"_s, u"international"_s, QString()}) {
        EXPECT_EQ(pointsOf({.iaapTypeValue = scope, .hasGPUPatronage = true}, u"Trophy"_s), 0)
            << scope.toStdString();
    }
    TestRecords records;
    // An entry made with only a status scores nothing.
    records.entry({.statusValue = u"Trophy"_s});
    EXPECT_EQ(GPUEngine::status(records.entries()).totalPoints, 0);
}

TEST(GPUEngine, CrownsAtThePointBoundaries)
{
    struct Case {
        qint64 points;
        GPULevel level;
        std::optional<GPULevel> next;
    };
    // Thresholds are 200, 600, 2500, 6000 and 15000. Crown 5 has no next level, even above its
    // threshold.
    const Case cases[] = {
        {0, GPULevel::noCrown, GPULevel::crown1},    {199, GPULevel::noCrown, GPULevel::crown1},
        {200, GPULevel::crown1, GPULevel::crown2},   {599, GPULevel::crown1, GPULevel::crown2},
        {600, GPULevel::crown2, GPULevel::crown3},   {2500, GPULevel::crown3, GPULevel::crown4},
        {5999, GPULevel::crown3, GPULevel::crown4},  {6000, GPULevel::crown4, GPULevel::crown5},
        {14999, GPULevel::crown4, GPULevel::crown5}, {15000, GPULevel::crown5, std::nullopt},
        {15001, GPULevel::crown5, std::nullopt},
    };
    for (const Case &c : cases) {
        // Doubled trophies (8 points) plus single acceptances make up the total.
        TestRecords records;
        // Worked example: 2500 points is 312 doubled trophies (2496) plus 4 acceptances, and 599
        // points is 74 × 8 = 592 plus 7.
        records.entries(c.points / 8,
                        records.salon({.iaapTypeValue = u"International"_s, .hasGPUPatronage = true}),
                        u"Trophy"_s);
        records.entries(c.points % 8, records.salon({.iaapTypeValue = u"International"_s}), u"Acceptance"_s);
        const GPUStatus status = GPUEngine::status(records.entries());
        EXPECT_EQ(status.totalPoints, c.points);
        EXPECT_EQ(status.currentLevel, c.level) << c.points;
        EXPECT_EQ(status.nextLevel, c.next) << c.points;
    }
}

TEST(GPUEngine, LevelRawValues)
{
    const QStringList raws = {u"No Crown"_s,    u"GPU Crown 1"_s, u"GPU Crown 2"_s,
                              u"GPU Crown 3"_s, u"GPU Crown 4"_s, u"GPU Crown 5"_s};
    // The letters have no space before the digit, unlike the raw values, and are not accepted as
    // raw values.
    const QList<std::optional<QString>> letters = {std::nullopt,    u"GPU Crown1"_s, u"GPU Crown2"_s,
                                                   u"GPU Crown3"_s, u"GPU Crown4"_s, u"GPU Crown5"_s};
    // Points needed to reach each level, matching the crown thresholds above.
    const QList<qint64> points = {0, 200, 600, 2500, 6000, 15000};
    ASSERT_EQ(allCases<GPULevel>().size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        const GPULevel level = allCases<GPULevel>()[i];
        EXPECT_EQ(rawValue(level), raws[i]);
        EXPECT_EQ(fromRawValue<GPULevel>(raws[i]), level);
        EXPECT_EQ(postNominalLetters(level), letters[i]);
        EXPECT_EQ(requiredPoints(level), points[i]);
    }
    for (const QString &text :
         {u"gpu crown 1"_s, u"GPU Crown1"_s, u"GPU Crown 6"_s, u"No crown"_s, QString()})
        EXPECT_EQ(fromRawValue<GPULevel>(text), std::nullopt) << text.toStdString();
}

// A negative time is still a real date. 30 days before 2001 is early December 2000, one day after
// the as-of date used for that check, so the membership is current.
TEST(GPUEngine, MembershipIsCurrentThroughTheLastValidDay)
{
    // Local days in Europe/London (British Summer Time in July).
    const QDateTime asOf = utc(2026, 7, 15, 9, 0);
    // Converts dates to the reference seconds the engine takes, which are negative before 2001.
    auto seconds = [](const QDateTime &date) { return UserDefaults::referenceSecondsFromDate(date); };
    struct Case {
        const char *name;
        bool isMember;
        double validThrough;
        bool current;
    };
    // asOf is 10:00 BST on the 15th. 22:59 UTC on the 14th is 23:59 BST that day, so it is
    // yesterday, while 23:30 UTC is 00:30 BST on the 15th. Zero means no date.
    const Case cases[] = {
        {"valid through today, earlier in the day", true, seconds(utc(2026, 7, 15, 0, 5)), true},
        {"valid through today, later in the day", true, seconds(utc(2026, 7, 15, 22, 30)), true},
        {"valid through tomorrow", true, seconds(utc(2026, 7, 16)), true},
        {"valid through yesterday", true, seconds(utc(2026, 7, 14, 22, 59)), false},
        // 23:30 UTC on the 14th is already the 15th in London.
        {"valid through today by local time", true, seconds(utc(2026, 7, 14, 23, 30)), true},
        {"member flag off", false, seconds(utc(2030, 1, 1)), false},
        {"no date", true, 0.0, false},
        {"a date before 2001", true, -3600.0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GPUEngine::isMembershipCurrent(c.isMember, c.validThrough, asOf), c.current) << c.name;
    // A negative number is a date before 2001, not "no date".
    EXPECT_TRUE(GPUEngine::isMembershipCurrent(true, -86400.0 * 30, utc(2000, 12, 1)));
}

} // namespace
