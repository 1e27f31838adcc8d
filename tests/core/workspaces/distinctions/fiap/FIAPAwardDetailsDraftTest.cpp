/*
 * Checks the award-details draft, which is built from stored user defaults plus a current instant,
 * edited through its setters and pickAwardDay, and written back with save. The cases cover saving
 * when nothing is stored, showing and saving a date once a distinction is chosen, storing 0 once
 * the date is hidden, writing unknown stored texts back untouched, and the labels and tags of both
 * option lists.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/fiap/FIAPAwardDetailsDraft.h"

namespace {

const QString awardedKey = QStringLiteral("settings.photographer.fiap.awardedDistinction");
const QString dateKey = QStringLiteral("settings.photographer.fiap.awardDate");
const QString firstTargetKey = QStringLiteral("settings.photographer.fiap.firstApplicationTarget");

class FIAPAwardDetailsDraftTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // The defaults live in a file inside a temporary directory, so each test starts with no keys
    // stored.
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    // A fixed UTC instant with whole seconds, so dates saved and read back can be compared
    // exactly.
    const QDateTime now = QDateTime(QDate(2026, 5, 6), QTime(9, 41, 7), Qt::UTC);
};

} // namespace

TEST_F(FIAPAwardDetailsDraftTest, SavingWithNothingStoredWritesTheDefaults)
{
    FIAPAwardDetailsDraft draft(defaults, now);
    EXPECT_FALSE(draft.showsAwardDate());
    EXPECT_EQ(FIAPAwardDetailsDraft::optionIndex(FIAPAwardDetailsDraft::awardedDistinctionOptions(),
                                                 draft.draftAwardedDistinctionRawValue()),
              0);
    EXPECT_EQ(FIAPAwardDetailsDraft::optionIndex(FIAPAwardDetailsDraft::firstApplicationTargetOptions(),
                                                 draft.draftFirstApplicationTargetRawValue()),
              0);
    // Save writes all three keys even though nothing was edited, and the hidden date goes out as
    // the number 0.
    draft.save(defaults);
    EXPECT_EQ(defaults.string(awardedKey), QStringLiteral("No Distinction"));
    EXPECT_EQ(defaults.string(firstTargetKey), QStringLiteral("Novice FIAP (NFIAP)"));
    // The fallback -1 tells an absent key apart from a stored 0.
    EXPECT_EQ(defaults.number(dateKey, -1), 0.0);
}

TEST_F(FIAPAwardDetailsDraftTest, ChoosingADistinctionShowsTheDateAndSavesTheInstant)
{
    FIAPAwardDetailsDraft draft(defaults, now);
    draft.setDraftAwardedDistinctionRawValue(QStringLiteral("Artist FIAP (AFIAP)"));
    EXPECT_TRUE(draft.showsAwardDate());
    // With no stored date, the draft date starts at the instant passed to the constructor.
    EXPECT_EQ(draft.draftAwardDate(), now);
    draft.save(defaults);
    EXPECT_EQ(defaults.string(awardedKey), QStringLiteral("Artist FIAP (AFIAP)"));
    EXPECT_EQ(defaults.date(dateKey), now);

    // Picking a day keeps the time of day; back to None stores 0.
    FIAPAwardDetailsDraft again(defaults, now.addDays(3));
    EXPECT_EQ(again.draftAwardDate(), now);
    again.pickAwardDay(QDate(2025, 1, 2));
    // Compared in local time because the picked day replaces only the local calendar day, while
    // the local clock time of the saved instant stays.
    EXPECT_EQ(again.draftAwardDate().toLocalTime().time(), now.toLocalTime().time());
    EXPECT_EQ(again.draftAwardDate().toLocalTime().date(), QDate(2025, 1, 2));
    again.setDraftAwardedDistinctionRawValue(QStringLiteral("No Distinction"));
    EXPECT_FALSE(again.showsAwardDate());
    again.save(defaults);
    EXPECT_EQ(defaults.number(dateKey, -1), 0.0);
}

TEST_F(FIAPAwardDetailsDraftTest, UnknownStoredTextsAreWrittenBackUnchanged)
{
    // None of the three texts equals a tag: the empty string, a bare short code and a lower-case
    // copy of a tag, so matching is exact and case-sensitive.
    for (const QString &stored : {QString(), QStringLiteral("EFIAP"), QStringLiteral("artist fiap (afiap)")}) {
        SCOPED_TRACE(stored.toStdString());
        defaults.setString(awardedKey, stored);
        defaults.setString(firstTargetKey, QStringLiteral("something"));
        defaults.setDate(dateKey, now);
        FIAPAwardDetailsDraft draft(defaults, now);
        EXPECT_EQ(FIAPAwardDetailsDraft::optionIndex(FIAPAwardDetailsDraft::awardedDistinctionOptions(), stored), -1);
        EXPECT_FALSE(draft.showsAwardDate());
        draft.save(defaults);
        // The fallback x would come back if the key were gone, so an empty stored text must be
        // written back as an empty value, not removed.
        EXPECT_EQ(defaults.string(awardedKey, QStringLiteral("x")), stored);
        EXPECT_EQ(defaults.string(firstTargetKey), QStringLiteral("something"));
        // Though a date was stored, an unknown distinction hides it and save stores 0.
        EXPECT_EQ(defaults.number(dateKey, -1), 0.0);
    }
}

TEST(FIAPAwardDetailsDraftOptions, AreLabelledByShortCodeAndTaggedByRawValue)
{
    const auto &options = FIAPAwardDetailsDraft::awardedDistinctionOptions();
    ASSERT_EQ(options.size(), 16);
    EXPECT_EQ(options[0].label, QStringLiteral("None"));
    EXPECT_EQ(options[0].tag, QStringLiteral("No Distinction"));
    EXPECT_EQ(options[4].label, QStringLiteral("EFIAP/b"));
    EXPECT_EQ(options[15].tag, QStringLiteral("Excellence FIAP Diamond 8 (EFIAP/d8)"));
    const auto &targets = FIAPAwardDetailsDraft::firstApplicationTargetOptions();
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets[1].label, QStringLiteral("AFIAP"));
    EXPECT_EQ(targets[1].tag, QStringLiteral("Artist FIAP (AFIAP)"));
}
