/*
 * Tests the PSA star application review sheet the way a user drives it: choosing a path and a
 * level through the pickers, turning on the award date, then saving with Return or leaving with
 * Cancel or Escape. The fixture builds entries in TestRecords and passes them to the sheet
 * together with the app's defaults store. A save lands in that store under the PIDC level and date
 * keys. The tests check that Save follows the calculated star, that leaving writes nothing, and
 * that a typed date reaches the review's draft.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/engines/FederationTestRecords.h"
#include "distinctions/psa/PSAStarApplicationReviewSheet.h"
#include "support/TestSupport.h"
#include "ui/TypedDates.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The tests read these keys back from app.defaults to see what a save stored, and check that
// leaving the sheet never adds them.
const QString levelKey = u"settings.photographer.psa.awardedLevel.PIDC"_s;
const QString dateKey = u"settings.photographer.psa.awardDate.PIDC"_s;

// Chooses an item of a picker as the user does, through its activated signal.
void choose(QComboBox *picker, const QString &text)
{
    const int index = picker->findText(text);
    // An ASSERT inside a void helper returns from the helper, not from the test, but a missing
    // item is still reported with its text.
    ASSERT_GE(index, 0) << text.toStdString();
    picker->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, because the combo box emits it only on a
    // user's choice. The helper emits it itself so the sheet's handlers run as they would after a
    // click.
    Q_EMIT picker->activated(index);
}

class PSAStarApplicationReviewSheetTest : public ::testing::Test
{
protected:
    // 36 accepted PIDC entries over 12 titles: two stars.
    void twoStars()
    {
        SalonModel *salon = records.salon({.hasPSAPatronage = true});
        // i % 12 cycles through Title 0 to Title 11 three times, so Title 0 is used for i = 0, 12
        // and 24. That gives 36 acceptances over 12 titles.
        for (int i = 0; i < 36; ++i) {
            records.entry({.submittedTitle = u"Title %1"_s.arg(i % 12),
                           .psaDivisionValue = u"PID"_s,
                           .psaStarPathValue = u"PIDC"_s,
                           .statusValue = u"Acceptance"_s,
                           .salon = salon});
        }
    }

    TestServices app;
    TestRecords records;
};

} // namespace

TEST_F(PSAStarApplicationReviewSheetTest, OpensOnPIDColourWithoutAFormalRating)
{
    // With an empty entry list nothing is accepted, so the checks say the path is not yet eligible
    // and the level starts at no formal award.
    PSAStarApplicationReviewSheet sheet({}, PSAStarPath::pidColour, app.defaults);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(700, 700));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.pathPicker()->currentText(), u"PID Colour"_s);
    EXPECT_EQ(sheet.pathPicker()->count(), 9);
    EXPECT_EQ(sheet.levelPicker()->currentText(), u"No formal award"_s);
    EXPECT_FALSE(sheet.dateToggle()->isChecked());
    EXPECT_FALSE(sheet.dateField()->isVisible());
    EXPECT_FALSE(sheet.savedMessageLabel()->isVisible());
    EXPECT_TRUE(sheet.checkTexts().contains(u"No formal PSA rating recorded for this path"_s));
    EXPECT_TRUE(sheet.checkTexts().contains(u"Not yet eligible"_s));

    // The date field stays hidden until the toggle is on.
    sheet.dateToggle()->click();
    EXPECT_TRUE(sheet.dateField()->isVisible());
}

TEST_F(PSAStarApplicationReviewSheetTest, SaveFollowsTheCalculatedStarAndReturnSaves)
{
    twoStars();
    PSAStarApplicationReviewSheet sheet(records.entries(), PSAStarPath::pidColour, app.defaults);
    sheet.show();
    // With two stars calculated, Save stays enabled for any level up to two stars and for no
    // award.
    for (const char *level : {"1 Star", "2 Stars", "No formal award"}) {
        choose(sheet.levelPicker(), QString::fromUtf8(level));
        EXPECT_TRUE(sheet.saveButton()->isEnabled()) << level;
    }
    // Levels above what the records earn disable Save.
    for (const char *level : {"3 Stars", "Galaxy", "Diamond"}) {
        choose(sheet.levelPicker(), QString::fromUtf8(level));
        EXPECT_FALSE(sheet.saveButton()->isEnabled()) << level;
    }

    choose(sheet.levelPicker(), u"2 Stars"_s);
    // Return acts as Save here, and the sheet stays open with its saved message. The toggle was
    // left off, so the date key reads back as 0.0.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(app.defaults.value(levelKey).toString(), u"2 Stars"_s);
    EXPECT_EQ(app.defaults.value(dateKey).toDouble(), 0.0);
    EXPECT_TRUE(sheet.savedMessageLabel()->isVisible());
    EXPECT_EQ(sheet.savedMessageLabel()->text(), u"Saved 2 Stars for PIDC."_s);
    EXPECT_TRUE(sheet.checkTexts().contains(u"Formally awarded: 2 Stars"_s));
    EXPECT_TRUE(sheet.isVisible());

    // Changing the path clears the saved message and reloads the level for Nature, which has
    // nothing stored.
    choose(sheet.pathPicker(), u"Nature"_s);
    EXPECT_FALSE(sheet.savedMessageLabel()->isVisible());
    EXPECT_EQ(sheet.levelPicker()->currentText(), u"No formal award"_s);
    EXPECT_TRUE(sheet.checkTexts().contains(u"No formal PSA rating recorded for this path"_s));
}

TEST_F(PSAStarApplicationReviewSheetTest, CancelAndEscapeWriteNothing)
{
    twoStars();
    // Each way out runs on a fresh sheet. Although a level was chosen and the date toggled,
    // neither key is written.
    for (bool escape : {false, true}) {
        PSAStarApplicationReviewSheet sheet(records.entries(), PSAStarPath::pidColour, app.defaults);
        sheet.show();
        choose(sheet.levelPicker(), u"1 Star"_s);
        sheet.dateToggle()->click();
        if (escape)
            QTest::keyClick(&sheet, Qt::Key_Escape);
        else
            sheet.cancelButton()->click();
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_FALSE(app.defaults.contains(levelKey));
        EXPECT_FALSE(app.defaults.contains(dateKey));
    }
}

TEST_F(PSAStarApplicationReviewSheetTest, ATypedAwardDateIsTheOneTheReviewHolds)
{
    PSAStarApplicationReviewSheet sheet({}, PSAStarPath::pidColour, app.defaults);
    sheet.show();
    sheet.dateToggle()->click();
    ASSERT_TRUE(sheet.dateField()->isVisible());
    sheet.dateField()->setFocus();
    // Types into each section of the date field and compares the field with the review's draft
    // date, taken in local time.
    TypedDates::typeOverEverySection(sheet.dateField(),
                                     [&sheet] { return sheet.review().draftAwardDate().toLocalTime().date(); });
}
