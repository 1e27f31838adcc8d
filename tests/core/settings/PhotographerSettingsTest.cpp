/*
 * Checks how the typed PhotographerSettings and ApplicationSettings read from and write to
 * UserDefaults: declared defaults when nothing is stored, exact round trips of text, fallbacks for
 * unreadable values, and the number form of stored dates. It then checks SettingsDateRule, which
 * turns a stored instant into the local day a date row shows, and a picked day back into an
 * instant. The date tests depend on the process time zone being London.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/UserDefaults.h"
#include "settings/ApplicationSettings.h"
#include "settings/PhotographerSettings.h"
#include "settings/SettingsDateRule.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class PhotographerSettingsTest : public ::testing::Test
{
protected:
    // Declared before defaults, which builds its file path from this folder.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
};

TEST_F(PhotographerSettingsTest, NothingStoredReadsTheDeclaredDefaults)
{
    namespace P = PhotographerSettings;
    EXPECT_EQ(P::fullName.read(defaults), QString());
    EXPECT_TRUE(P::includeDistinctions.read(defaults));
    EXPECT_EQ(P::fiapFormSex.read(defaults), u"Not specified"_s);
    EXPECT_EQ(P::fiapApplicationCountry.read(defaults), QString());
    EXPECT_EQ(P::awardedFIAPDistinction.read(defaults), u"No Distinction"_s);
    EXPECT_EQ(P::firstFIAPApplicationTarget.read(defaults), u"Novice FIAP (NFIAP)"_s);
    EXPECT_EQ(P::awardedBPECrownLevel.read(defaults), u"No Crown"_s);
    EXPECT_EQ(P::awardedGPUCrownLevel.read(defaults), u"No Crown"_s);
    EXPECT_FALSE(P::isABPEAwarded.read(defaults));
    EXPECT_FALSE(P::isGPUMember.read(defaults));
    EXPECT_EQ(P::awardedFIAPDate.read(defaults), std::nullopt);
    EXPECT_EQ(P::gpuValidThrough.read(defaults), std::nullopt);
    EXPECT_TRUE(ApplicationSettings::showWelcomeAtStartup.read(defaults));
    // Reading wrote nothing.
    EXPECT_TRUE(defaults.value(P::awardedFIAPDistinction.name()).isNull());
}

TEST_F(PhotographerSettingsTest, TextsAreStoredExactlyAsTyped)
{
    PhotographerSettings::fullName.write(defaults, u"  Ana Kowalska \n"_s);
    EXPECT_EQ(PhotographerSettings::fullName.read(defaults), u"  Ana Kowalska \n"_s);
    // Reading the raw key confirms the name the setting is stored under and shows that writing
    // does no trimming.
    EXPECT_EQ(defaults.string(u"settings.photographer.fullName"_s), u"  Ana Kowalska \n"_s);
}

TEST_F(PhotographerSettingsTest, UnreadableBooleanFallsBackToItsDefault)
{
    // Text that is not a boolean reads as the declared default of true, while the text false is
    // parsed as false.
    defaults.setString(PhotographerSettings::includeDistinctions.name(), u"perhaps"_s);
    EXPECT_TRUE(PhotographerSettings::includeDistinctions.read(defaults));
    defaults.setString(ApplicationSettings::showWelcomeAtStartup.name(), u"false"_s);
    EXPECT_FALSE(ApplicationSettings::showWelcomeAtStartup.read(defaults));
}

TEST_F(PhotographerSettingsTest, DatesBefore2001StaySetAndZeroIsNotSet)
{
    const auto &setting = PhotographerSettings::awardedFIAPDate;
    const QDateTime in1998(QDate(1998, 6, 1), QTime(9, 30), Qt::UTC);
    setting.write(defaults, in1998);
    // A date before 2001 is stored as a negative number; only exactly zero means unset, so a
    // negative value still reads back as the date.
    EXPECT_LT(defaults.number(setting.name()), 0.0);
    EXPECT_EQ(setting.read(defaults), in1998);

    setting.write(defaults, std::nullopt);
    // Clearing writes zero instead of removing the key; if the key were removed, the fallback of
    // -1 would be returned.
    EXPECT_EQ(defaults.number(setting.name(), -1.0), 0.0);
    EXPECT_EQ(setting.read(defaults), std::nullopt);

    defaults.setString(setting.name(), u"soon"_s);
    // Text that is not a number reads as unset.
    EXPECT_EQ(setting.read(defaults), std::nullopt);
}

TEST(SettingsDateRule, ShowsTheStoredLocalDayOrToday)
{
    // TZ is Europe/London: 23:30 UTC on 1 July is 00:30 on 2 July there.
    const QDateTime now(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);
    // With no stored instant, the row shows today's local day.
    EXPECT_EQ(SettingsDateRule::shownDay(std::nullopt, now), QDate(2026, 3, 10));
    const QDateTime lateSummer(QDate(2026, 7, 1), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(SettingsDateRule::shownDay(lateSummer, now), QDate(2026, 7, 2));
    const QDateTime in1999(QDate(1999, 12, 31), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(SettingsDateRule::shownDay(in1999, now), QDate(1999, 12, 31));
}

TEST(SettingsDateRule, PickingADayKeepsTheTimeOfDayTheRowHeld)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(15, 45), Qt::UTC); // 15:45 GMT
    const QDateTime fromToday = SettingsDateRule::pickedInstant(QDate(2026, 1, 5), std::nullopt, now);
    // With nothing held, the time of day comes from now, so the picked day keeps 15:45.
    EXPECT_EQ(fromToday, QDateTime(QDate(2026, 1, 5), QTime(15, 45), Qt::UTC));
    EXPECT_EQ(SettingsDateRule::shownDay(fromToday, now), QDate(2026, 1, 5));

    const QDateTime stored(QDate(2020, 8, 1), QTime(8, 0), Qt::UTC); // 09:00 BST
    const QDateTime moved = SettingsDateRule::pickedInstant(QDate(2020, 12, 24), stored, now);
    // The held time is kept as local wall-clock time rather than as a UTC instant. 09:00 summer
    // time becomes 09:00 winter time, which is 09:00 UTC instead of the original 08:00.
    EXPECT_EQ(moved, QDateTime(QDate(2020, 12, 24), QTime(9, 0), Qt::UTC)); // 09:00 GMT
}

TEST(SettingsDateRule, ATimeSkippedByTheClockChangeBecomesMidday)
{
    // 01:30 local does not exist in London on 29 March 2026.
    const QDateTime held(QDate(2026, 1, 10), QTime(1, 30), Qt::UTC);
    const QDateTime picked = SettingsDateRule::pickedInstant(QDate(2026, 3, 29), held, held);
    // When the held local time does not exist on the picked day, local midday on that day is used
    // instead.
    EXPECT_EQ(picked.toLocalTime().date(), QDate(2026, 3, 29));
    EXPECT_EQ(picked.toLocalTime().time(), QTime(12, 0));
}

} // namespace
