/*
 * Checks PhotographerSettingsRows, which is computed from the values stored in UserDefaults and
 * decides which settings rows are shown or enabled and which FIAP footer applies. Also checks the
 * SettingsPickerOptions lists whose raw values those rules compare against. The fixture gives each
 * test its own defaults file in a temporary folder, and rows() recomputes from that file on every
 * call, so the next rows() call sees each write.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "settings/PhotographerSettingsRows.h"
#include "settings/SettingsPickerOptions.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;
namespace P = PhotographerSettings;

namespace {

class PhotographerSettingsRowsTest : public ::testing::Test
{
protected:
    // Declared before defaults because members initialise in declaration order, so the folder
    // exists when defaults takes its path from it.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
    // Returns a fresh result on each call; nothing is cached between writes.
    PhotographerSettingsRows rows() const { return PhotographerSettingsRows::forStoredValues(defaults); }
};

TEST_F(PhotographerSettingsRowsTest, NothingStoredShowsTheNewcomerRows)
{
    const PhotographerSettingsRows shown = rows();
    // With nothing stored, the FIAP award reads as none, so the first-application target row shows
    // and both date rows stay hidden.
    EXPECT_TRUE(shown.showsFirstFIAPApplicationTarget);
    EXPECT_FALSE(shown.showsFIAPAwardDate);
    EXPECT_FALSE(shown.showsFIAPClearAwardDate);
    EXPECT_EQ(shown.fiapFooter, u"Record formal FIAP awards here. Newcomers may target either NFIAP or AFIAP "
                                "for their first Category A application."_s);
    EXPECT_FALSE(shown.showsBPE5Rows);
    EXPECT_FALSE(shown.enablesGPUMembershipRows);
    EXPECT_FALSE(shown.showsGPUAwardDate);
}

TEST_F(PhotographerSettingsRowsTest, FIAPRowsFollowTheAwardedDistinctionAndItsDate)
{
    P::awardedFIAPDistinction.write(defaults, u"Artist FIAP (AFIAP)"_s);
    EXPECT_FALSE(rows().showsFirstFIAPApplicationTarget);
    // A recognised award hides the target row and shows the date row; the clear row waits for a
    // stored date.
    EXPECT_TRUE(rows().showsFIAPAwardDate);
    EXPECT_FALSE(rows().showsFIAPClearAwardDate);
    EXPECT_EQ(rows().fiapFooter, u"Record the formal FIAP award and diploma date here. Eligibility remains "
                                 "calculated separately from Velorine results."_s);

    P::awardedFIAPDate.write(defaults, QDateTime(QDate(1999, 5, 1), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(rows().showsFIAPClearAwardDate);

    // Back to none, or a text that names no distinction: the date is kept but its row hides.
    for (const QString &text : {u"No Distinction"_s, u"AFIAP"_s, u"artist fiap (afiap)"_s}) {
        // Matching is exact, so the short letters and a lower-case copy of the full text count as
        // no award, just like the explicit none value.
        P::awardedFIAPDistinction.write(defaults, text);
        EXPECT_TRUE(rows().showsFirstFIAPApplicationTarget) << text.toStdString();
        EXPECT_FALSE(rows().showsFIAPClearAwardDate);
    }
    // Hiding the row does not clear the stored date.
    EXPECT_TRUE(P::awardedFIAPDate.read(defaults).has_value());
}

TEST_F(PhotographerSettingsRowsTest, OnlyTheExactFifthCrownShowsTheBPEPostCrownRows)
{
    P::isABPEAwarded.write(defaults, true);
    P::isFBPEAwarded.write(defaults, true);
    // Neither another crown nor a near miss by star, case or leading space counts as the fifth
    // crown, even though both awards are flagged.
    for (const QString &text : {u"No Crown"_s, u"BPE4*"_s, u"BPE5"_s, u"bpe5*"_s, u" BPE5*"_s}) {
        P::awardedBPECrownLevel.write(defaults, text);
        EXPECT_FALSE(rows().showsBPE5Rows) << text.toStdString();
        EXPECT_FALSE(rows().showsABPERows);
        EXPECT_FALSE(rows().showsFBPEAwardDate);
    }
    P::awardedBPECrownLevel.write(defaults, u"BPE5*"_s);
    EXPECT_TRUE(rows().showsBPE5Rows);
    EXPECT_TRUE(rows().showsABPERows);
    EXPECT_TRUE(rows().showsFBPEAwardDate);

    // The FBPE date row needs the fifth crown and both flags, while the ABPE rows need only the
    // crown and the ABPE flag.
    P::isFBPEAwarded.write(defaults, false);
    EXPECT_TRUE(rows().showsABPERows);
    EXPECT_FALSE(rows().showsFBPEAwardDate);
    P::isFBPEAwarded.write(defaults, true);
    P::isABPEAwarded.write(defaults, false);
    EXPECT_TRUE(rows().showsBPE5Rows);
    EXPECT_FALSE(rows().showsABPERows);
    EXPECT_FALSE(rows().showsFBPEAwardDate);
}

TEST_F(PhotographerSettingsRowsTest, GPUAwardDateShowsForTheFiveCrownsOnly)
{
    // Only the spaced picker form for crowns one to five shows the date row; the unspaced form, a
    // sixth level and both none texts hide it.
    for (const QString &text : {u"No Crown"_s, u"None"_s, u"GPU Crown 6"_s, u"GPU Crown1"_s}) {
        P::awardedGPUCrownLevel.write(defaults, text);
        EXPECT_FALSE(rows().showsGPUAwardDate) << text.toStdString();
    }
    for (int crown = 1; crown <= 5; ++crown) {
        P::awardedGPUCrownLevel.write(defaults, u"GPU Crown %1"_s.arg(crown));
        EXPECT_TRUE(rows().showsGPUAwardDate) << crown;
        EXPECT_FALSE(rows().showsGPUClearAwardDate);
    }
    // The clear row appears only after a date is stored.
    P::gpuAwardDate.write(defaults, QDateTime(QDate(2024, 2, 2), QTime(12, 0), Qt::UTC));
    EXPECT_TRUE(rows().showsGPUClearAwardDate);

    P::isGPUMember.write(defaults, true);
    EXPECT_TRUE(rows().enablesGPUMembershipRows);
}

TEST(SettingsPickerOptions, ChoicesStoreFullRawValues)
{
    using namespace SettingsPickerOptions;
    // Each option pairs a title shown in the picker with the raw value that is stored; the FIAP
    // list begins with the none option.
    const auto &fiap = awardedFIAPDistinction();
    ASSERT_EQ(fiap.size(), 16);
    EXPECT_EQ(fiap.first(), (SettingsPickerOption{u"None"_s, u"No Distinction"_s}));
    EXPECT_EQ(fiap.at(2), (SettingsPickerOption{u"AFIAP"_s, u"Artist FIAP (AFIAP)"_s}));
    EXPECT_EQ(fiap.last().title, u"EFIAP/d8"_s);

    EXPECT_EQ(firstFIAPApplicationTarget(),
              (QList<SettingsPickerOption>{{u"NFIAP"_s, u"Novice FIAP (NFIAP)"_s},
                                           {u"AFIAP"_s, u"Artist FIAP (AFIAP)"_s}}));
    EXPECT_EQ(fiapFormSex().size(), 3);
    EXPECT_EQ(fiapFormSex().first(), (SettingsPickerOption{u"Not specified"_s, u"Not specified"_s}));

    const auto &countries = fiapApplicationCountry();
    EXPECT_EQ(countries.size(), 254);
    // The not-specified country stores empty text, which matches the empty default read when
    // nothing is stored.
    EXPECT_EQ(countries.first(), (SettingsPickerOption{u"Not specified"_s, QString()}));

    EXPECT_EQ(bpeCrownLevel().first(), (SettingsPickerOption{u"No Crown"_s, u"No Crown"_s}));
    EXPECT_EQ(bpeCrownLevel().last(), (SettingsPickerOption{u"BPE5*"_s, u"BPE5*"_s}));
    // The GPU none option has a title that differs from the value it stores.
    EXPECT_EQ(gpuCrownLevel().first(), (SettingsPickerOption{u"None"_s, u"No Crown"_s}));
    EXPECT_EQ(gpuCrownLevel().at(1), (SettingsPickerOption{u"GPU Crown 1"_s, u"GPU Crown 1"_s}));
}

TEST(SettingsPickerOptions, AStoredTextThatMatchesNoTagSelectsNothing)
{
    using namespace SettingsPickerOptions;
    // selectedIndex compares stored text with raw values exactly and case-sensitively, and returns
    // -1 when nothing matches. So a title such as None selects nothing, while its stored value
    // selects the first row.
    EXPECT_EQ(selectedIndex(awardedFIAPDistinction(), u"No Distinction"_s), 0);
    EXPECT_EQ(selectedIndex(awardedFIAPDistinction(), u"AFIAP"_s), -1);
    EXPECT_EQ(selectedIndex(fiapApplicationCountry(), QString()), 0);
    EXPECT_EQ(selectedIndex(fiapApplicationCountry(), u"Atlantis"_s), -1);
    EXPECT_EQ(selectedIndex(fiapApplicationCountry(), u"wales"_s), -1);
    EXPECT_EQ(selectedIndex(gpuCrownLevel(), u"None"_s), -1);
    EXPECT_EQ(selectedIndex(gpuCrownLevel(), u"No Crown"_s), 0);
}

} // namespace
