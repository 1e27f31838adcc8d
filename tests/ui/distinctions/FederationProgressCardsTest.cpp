/*
 * Checks the PSA, IAAP and UKICPG progress cards, both empty and filled from TestRecords entries,
 * along with how their records browsers respond to mouse and keyboard. Each card gets a
 * ProgressCardContext from the fixture that points at the fixture's own scene storage, navigation
 * state and defaults. That lets a test read a card's effects straight back from them: choosing an
 * image is stored in scenes under a per-federation key, and opening an image is seen as a
 * requested ID and a change of section in app.navigation.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QTest>

#include "core/engines/FederationTestRecords.h"
#include "distinctions/shared/BadgeImageView.h"
#include "distinctions/iaap/IAAPAwardStatistic.h"
#include "distinctions/iaap/IAAPCareerLadder.h"
#include "distinctions/iaap/IAAPEventStatistic.h"
#include "distinctions/iaap/IAAPProgressCardView.h"
#include "distinctions/iaap/IAAPProgressTrack.h"
#include "distinctions/iaap/IAAPSummaryPanel.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/shared/MetricBadge.h"
#include "distinctions/psa/PSAProgressCardView.h"
#include "distinctions/shell/ProgressCardContext.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "distinctions/ukicpg/UKICPGJourneyTrack.h"
#include "distinctions/ukicpg/UKICPGProgressCardView.h"
#include "distinctions/ukicpg/UKICPGProgressRequirementBar.h"
#include "distinctions/ukicpg/UKICPGSummaryPanel.h"
#include "platform/SceneStorage.h"
#include "support/TestSupport.h"
#include "ui/KeyboardSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/AppNavigationState.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class FederationProgressCardsTest : public ::testing::Test
{
protected:
    // Copies the entry list into the context but hands over pointers to fixture members, so these
    // stay valid only while the fixture lives, which covers each test body that builds a card from
    // them.
    ProgressCardContext context(const QList<EntryModel *> &entries)
    {
        ProgressCardContext result;
        result.entries = entries;
        result.scenes = &scenes;
        result.navigation = &app.navigation;
        result.defaults = &app.defaults;
        return result;
    }

    // findChildren searches recursively, so labels nested inside child panels are included too;
    // the tests only check membership, so the order of the returned texts does not matter.
    QStringList labelTexts(const QWidget *widget) const
    {
        QStringList texts;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    // app must be declared before scenes: members are initialised in declaration order, and scenes
    // builds its file path from app.folder.
    TestServices app;
    SceneStorage scenes{u"main"_s, app.folder.filePath(u"scenes.ini"_s)};
};

} // namespace

TEST_F(FederationProgressCardsTest, ThePSACardShowsNineRowsAndTheReviewWarning)
{
    // With no entries the card shows no review warning at all, so warningLabel() returns null
    // rather than an empty label.
    PSAProgressCardView empty(context({}));
    EXPECT_EQ(empty.warningLabel(), nullptr);
    const QStringList emptyTexts = labelTexts(&empty);
    for (const char *text : {"PID Colour", "3D", "No Star", "Next requirement"})
        EXPECT_TRUE(emptyTexts.contains(QString::fromUtf8(text))) << text;
    QStringList progressTexts;
    for (const QLabel *label : empty.findChildren<QLabel *>(u"psaProgress"_s))
        progressTexts.append(label->text());
    // Each of the nine star rows starts at the first step, 1 Star, which needs 18 acceptances and
    // 6 unique titles.
    EXPECT_EQ(progressTexts, QStringList(9, u"1 Star \u2014 need 18 acceptances and 6 unique titles"_s));
    EXPECT_EQ(empty.findChildren<MetricBadge *>().size(), 18);
    EXPECT_TRUE(empty.browser()->groups().isEmpty());

    TestRecords records;
    // The first entry is an accepted one with an empty star path and an image. The second is a
    // rejected PIDC entry without an image. Only one entry is expected to be flagged for review,
    // and the browser is expected to show a single group, Dawn.
    SalonModel *psa = records.salon({.hasPSAPatronage = true});
    records.entry({.psaStarPathValue = QString(), .statusValue = u"Acceptance"_s, .image = records.image(u"Dawn"_s), .salon = psa});
    records.entry({.psaDivisionValue = u"PID"_s, .psaStarPathValue = u"PIDC"_s, .statusValue = u"Rejected"_s, .salon = psa});
    PSAProgressCardView card(context(records.entries()));
    ASSERT_NE(card.warningLabel(), nullptr);
    EXPECT_EQ(card.warningLabel()->text(), u"1 PSA entry needs review"_s);
    ASSERT_EQ(card.browser()->groups().size(), 1);
    EXPECT_EQ(card.browser()->groups().at(0).imageTitle, u"Dawn"_s);
}

TEST_F(FederationProgressCardsTest, DoubleClickingAnImageOpensItAndAHistoryRowWithoutASalonDoesNothing)
{
    TestRecords records;
    SalonModel *ukicpg = records.salon({.hasUKICPGPatronage = true});
    ImageModel *image = records.image(u"Dawn"_s, u"dawn"_s);
    records.entry({.statusValue = u"Acceptance"_s, .image = image, .salon = ukicpg});
    UKICPGProgressCardView card(context(records.entries()));
    card.resize(1000, 900);
    card.show();
    // Processing events lets the shown card lay out its list, so visualRect gives a real on-screen
    // point to click.
    QCoreApplication::processEvents();
    ImageRowListView *list = card.browser()->imageList();
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QPoint point = list->visualRect(list->model()->index(0, 0)).center();
    // A double click starts with a click, which chooses the image.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    // A single click only stores the chosen image ID in scenes; it does not navigate.
    EXPECT_EQ(scenes.optionalString(u"distinctions.ukicpg.selectedImageID"_s), u"dawn"_s);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(app.navigation.requestedImageID(), u"dawn"_s);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);

    // This entry has no salon. Emitting openSalon for it must leave requestedSalonID empty and
    // keep the images section that the double click selected.
    EntryModel *withoutSalon = records.entry({.statusValue = u"Acceptance"_s, .image = image});
    Q_EMIT card.browser()->openSalon(withoutSalon);
    EXPECT_EQ(app.navigation.requestedSalonID(), std::nullopt);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
}

TEST_F(FederationProgressCardsTest, TheIAAPCardWithoutEntriesReadsNoHonourAndZeroEverywhere)
{
    IAAPProgressCardView card(context({}));
    card.resize(1100, 900);
    // Showing the card lays it out, which is why trackLength can be checked as positive further
    // down.
    card.show();
    IAAPSummaryPanel *panel = card.panel();
    EXPECT_EQ(panel->honourLabel()->text(), u"No Honour"_s);
    EXPECT_EQ(panel->workingTowardsLabel()->text(), u"Working towards Novice (N IAAP)"_s);
    EXPECT_EQ(panel->pointsLabel()->text(), u"0"_s);
    ASSERT_NE(panel->honourBar(), nullptr);
    EXPECT_EQ(panel->honourBar()->value(), 0);
    const QList<IAAPEventStatistic *> events = panel->findChildren<IAAPEventStatistic *>();
    // Even with no entries there are five event tiles, and every one reads zero points and 0
    // events.
    ASSERT_EQ(events.size(), 5);
    for (const IAAPEventStatistic *tile : events) {
        EXPECT_EQ(tile->pointsText(), u"0"_s);
        EXPECT_EQ(tile->eventsText(), u"0 events"_s);
    }
    for (const IAAPAwardStatistic *tile : panel->findChildren<IAAPAwardStatistic *>())
        EXPECT_EQ(tile->valueText(), u"0"_s);
    EXPECT_EQ(panel->findChild<BadgeImageView *>(u"iaapBadge"_s)->name(), u"IAAPNovice"_s);
    EXPECT_EQ(panel->ladder()->stepLabels().size(), 12);
    const ProgressTrackGeometry &track = panel->ladder()->track()->geometry();
    EXPECT_EQ(track.fillLength, 0);
    // The ladder track has real length while its fill stays at zero, so the empty state still
    // draws the track.
    EXPECT_GT(track.trackLength, 0);
}

TEST_F(FederationProgressCardsTest, TheUKICPGCardFollowsTheEngineLevel)
{
    TestRecords records;
    SalonModel *ukicpg = records.salon({.hasUKICPGPatronage = true});
    // The trophy entry counts towards acceptances, giving 24 + 1 = 25, which is the 25 / 25 on the
    // first bar. The award bar still reads 0 / 1, hence the single award still needed for L2.
    records.entries(24, ukicpg, u"Acceptance"_s);
    records.entries(1, ukicpg, u"Trophy"_s);
    UKICPGProgressCardView card(context(records.entries()));
    card.resize(1000, 900);
    card.show();
    UKICPGSummaryPanel *panel = card.panel();
    EXPECT_EQ(panel->levelLabel()->text(), u"Novice (L1)"_s);
    EXPECT_EQ(panel->badge()->name(), u"UKICPG1"_s);
    EXPECT_EQ(panel->badge()->look().opacity, 1.0);
    EXPECT_EQ(panel->workingTowardsLabel()->text(), u"Working towards Proficient (L2)"_s);
    ASSERT_NE(panel->stillNeededLabel(), nullptr);
    EXPECT_EQ(panel->stillNeededLabel()->text(), u"0 acceptances · 1 award still needed"_s);
    ASSERT_EQ(panel->bars().size(), 2);
    EXPECT_EQ(panel->bars().at(0)->valueText(), u"25 / 25"_s);
    EXPECT_EQ(panel->bars().at(1)->valueText(), u"0 / 1"_s);
    EXPECT_EQ(panel->bars().at(1)->bar()->value(), 0);
    ASSERT_EQ(panel->journeySlots().size(), 10);
    // The journey has ten slots. Slot 1 is the next level, L2, and its tooltip lists that level's
    // 25 acceptances and 1 award.
    EXPECT_EQ(panel->journeySlots().at(1)->toolTip(), u"Proficient (L2): 25 acceptances, 1 awards"_s);
    EXPECT_TRUE(labelTexts(panel).contains(u"L10 · 1,000"_s));
    EXPECT_EQ(panel->findChild<QLabel *>(u"ukicpgAcceptances"_s)->text(), u"25"_s);
    EXPECT_EQ(panel->track()->geometry().fillLength, 0);
    EXPECT_EQ(panel->track()->geometry().markers.at(0).diameter, 13);
}

// A records browser's images from the keyboard: Space chooses the current image as a click does,
// Return opens it.
TEST_F(FederationProgressCardsTest, ARecordsBrowserOpensAnImageFromTheKeyboard)
{
    TestRecords records;
    SalonModel *ukicpg = records.salon({.hasUKICPGPatronage = true});
    for (const char *name : {"dawn", "dusk"}) {
        // Each image gets an upper-case title and a lower-case ID, so the ID read back from IDRole
        // is one of the IDs created here.
        ImageModel *image = records.image(QString::fromLatin1(name).toUpper(), QString::fromLatin1(name));
        records.entry({.statusValue = u"Acceptance"_s, .image = image, .salon = ukicpg});
    }
    UKICPGProgressCardView card(context(records.entries()));
    card.resize(1000, 900);
    Keyboard::activate(&card);
    ImageRowListView *list = card.browser()->imageList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // The list must already have a current row once focused, otherwise there would be nothing for
    // the arrow key to move from.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->currentIndex().isValid()) << "the list starts with a current row";
    const int start = list->currentIndex().row();
    // Whichever row starts out current, this moves to the other one, so the stored selection must
    // change; the change comes from moving the current row alone.
    Keyboard::press(list, start == 0 ? Qt::Key_Down : Qt::Key_Up);
    const QString other = list->currentIndex().data(ImageRowListModel::IDRole).toString();
    EXPECT_EQ(scenes.optionalString(u"distinctions.ukicpg.selectedImageID"_s), other);
    // Space selects the current image again, which leaves the stored selection unchanged and does
    // not switch to the images section.
    Keyboard::press(list, Qt::Key_Space);
    EXPECT_EQ(scenes.optionalString(u"distinctions.ukicpg.selectedImageID"_s), other);
    EXPECT_NE(app.navigation.selectedSection(), AppSection::images);
    // Return or Enter opens the current image, as a double click does.
    Keyboard::press(list, Qt::Key_Enter);
    EXPECT_EQ(app.navigation.requestedImageID(), other);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
}
