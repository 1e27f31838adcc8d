/*
 * Tests ContentView's section picker and how it swaps workspaces as navigation state changes, plus
 * the size rules of the main and about windows. The fixture gives each test fresh TestServices and
 * a ContentView built on them. The tests drive navigation either by clicking picker segments or by
 * calling its setters directly. processEvents is called where a change is expected to arrive only
 * on a later event-loop turn. The tests show that a click is queued, while setSelectedSection,
 * openDistinction and the draft flags take effect at once.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/AboutView.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "platform/ContentUnavailableView.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class ContentViewTest : public ::testing::Test
{
protected:
    TestServices app;
    ContentView view{app.services()};

    // The picker's buttons follow the order of allCases<AppSection>, so a section's index in that
    // list is its button's index; images, second in the titles below, maps to index 1.
    QAbstractButton *segment(AppSection section)
    {
        return view.sectionButtons().at(int(allCases<AppSection>().indexOf(section)));
    }
};

TEST_F(ContentViewTest, PickerHasOneSegmentPerSectionAndIs300Wide)
{
    QStringList titles;
    for (QAbstractButton *button : view.sectionButtons())
        titles << button->text();
    EXPECT_EQ(titles, (QStringList{u"Salons"_s, u"Images"_s, u"Distinctions"_s}));
    EXPECT_EQ(view.sectionPicker()->width(), 300);
    EXPECT_EQ(view.sectionPicker()->accessibleName(), u"Section"_s);
    EXPECT_TRUE(segment(AppSection::salons)->isChecked());
    EXPECT_EQ(view.minimumSize(), QSize(900, 600));
}

TEST_F(ContentViewTest, ClickingAnotherSegmentChangesTheSectionOnlyOnTheNextTurn)
{
    QSignalSpy spy(&app.navigation, &AppNavigationState::selectedSectionChanged);
    QTest::mouseClick(segment(AppSection::images), Qt::LeftButton);
    // Straight after the click nothing has changed and no signal has fired; only after
    // processEvents does the section switch and the signal fire once.
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(segment(AppSection::images)->isChecked());
    EXPECT_EQ(view.currentContent()->objectName(), u"imagesWorkspace"_s);
}

TEST_F(ContentViewTest, ClickingTheShownSegmentQueuesNothing)
{
    QSignalSpy spy(&app.navigation, &AppNavigationState::selectedSectionChanged);
    // Salons is already checked, so clicking it queues no change even after events run.
    QTest::mouseClick(segment(AppSection::salons), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ContentViewTest, DraftsDisableThePickerWithTheirToolTip)
{
    EXPECT_TRUE(view.sectionPicker()->isEnabled());
    EXPECT_EQ(view.sectionPicker()->toolTip(), u"Choose an app section"_s);
    // Each draft flag is set alone and cleared before the next, so each one by itself must disable
    // the picker and swap its tooltip.
    for (auto setter :
         {&AppNavigationState::setIsEditingSalonDraft, &AppNavigationState::setIsEditingImageDraft}) {
        (app.navigation.*setter)(true);
        EXPECT_FALSE(view.sectionPicker()->isEnabled());
        EXPECT_EQ(view.sectionPicker()->toolTip(),
                  u"Finish or cancel the current edit before changing sections"_s);
        (app.navigation.*setter)(false);
    }
    EXPECT_TRUE(view.sectionPicker()->isEnabled());
}

TEST_F(ContentViewTest, ResetShowsItsPlaceholderWhateverTheSectionAndThenTheSalonsWorkspace)
{
    // While the reset runs, the selection is salons and the placeholder is shown even with a draft
    // flag set; ending the reset brings back the salons workspace and an enabled picker.
    app.navigation.beginDatabaseReset();
    // A draft flag set during the reset does not change the reset text.
    app.navigation.setIsEditingSalonDraft(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    auto *placeholder = qobject_cast<ContentUnavailableView *>(view.currentContent());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->title(), u"Starting New Database"_s);
    EXPECT_EQ(placeholder->description(), u"Velorine is clearing the active database."_s);
    EXPECT_EQ(placeholder->symbolName(), u"externaldrive.badge.minus"_s);
    EXPECT_EQ(view.sectionPicker()->toolTip(), u"Velorine is starting a new database"_s);
    EXPECT_FALSE(view.sectionPicker()->isEnabled());

    app.navigation.endDatabaseReset();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.currentContent()->objectName(), u"salonsWorkspace"_s);
    EXPECT_TRUE(view.sectionPicker()->isEnabled());
}

TEST_F(ContentViewTest, SwitchingBackShowsTheWorkspaceMadeBefore)
{
    QWidget *first = view.currentContent();
    app.navigation.setSelectedSection(AppSection::distinctions);
    app.navigation.setSelectedSection(AppSection::salons);
    EXPECT_EQ(view.currentContent(), first);
    // Flushing deferred deletions after the round trip still leaves the same salons workspace, so
    // the kept workspace was not queued for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.currentContent()->objectName(), u"salonsWorkspace"_s);
}

TEST_F(ContentViewTest, DistinctionsWorkspaceAppliesAndClearsItsRequests)
{
    // No events are processed here: opening a distinction switches the workspace at once and
    // consumes both pending requests.
    app.navigation.openDistinction(AppDistinctionSection::bpe);
    EXPECT_EQ(view.currentContent()->objectName(), u"distinctionsWorkspace"_s);
    EXPECT_FALSE(app.navigation.requestedDistinctionSection());
    EXPECT_FALSE(app.navigation.requestedDistinctionsWorkspace());
    EXPECT_EQ(app.navigation.currentDistinctionSection(), AppDistinctionSection::bpe);
}

TEST_F(ContentViewTest, SalonsWorkspacePerformsTheNewSalonCommand)
{
    // The command is applied on the next event turn, which clears the request and starts a salon
    // draft.
    app.navigation.issue(AppCommand::newSalon, AppSection::salons);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.navigation.commandRequest());
    EXPECT_TRUE(app.navigation.isEditingSalonDraft());
}

TEST_F(ContentViewTest, ImagesWorkspacePerformsTheNewImageCommand)
{
    app.navigation.issue(AppCommand::newImage, AppSection::images);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.navigation.commandRequest());
    EXPECT_TRUE(app.navigation.isEditingImageDraft());
    EXPECT_FALSE(app.navigation.hasSelectedImage());
}

TEST(MainWindow, CannotBeMadeSmallerThan1400By760)
{
    TestServices app;
    // Turning off the startup welcome leaves the main window alone for the size checks.
    app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
    MainWindow window(app.services());
    EXPECT_EQ(window.minimumSize(), QSize(1400, 760));
    window.show();
    // Resizing below the minimum is clamped, so both sides stay at least the minimum.
    window.resize(800, 500);
    EXPECT_GE(window.width(), 1400);
    EXPECT_GE(window.height(), 760);
}

TEST(AboutWindow, Is560WideAndShowsTheBuildVersion)
{
    TestServices app;
    QWidget *window = app.windows.openWindow(u"about-velorine"_s);
    ASSERT_TRUE(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), u"About Velorine"_s);
    EXPECT_EQ(window->width(), 560);
    auto *version = window->findChild<QLabel *>(u"versionText"_s);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), u"Version %1 (%2)"_s.arg(QString::fromUtf8(VELORINE_VERSION),
                                                        QString::fromUtf8(VELORINE_BUILD)));
    // No contribution address: the placeholder instead of a button.
    EXPECT_TRUE(window->findChild<QWidget *>(u"contributionPlaceholder"_s));
    EXPECT_FALSE(window->findChild<QWidget *>(u"contributionButton"_s));
}

TEST(AboutWindow, ContributionAndLinkRowsFollowTheirAddresses)
{
    // The second argument is not a valid address; the checks below expect its website label as
    // plain text with no anchor, while the support label gets a mailto link.
    AboutView withAddress(u"help@velorine.example"_s, u"not a valid address"_s,
                          u"https://velorine.example/c"_s);
    EXPECT_TRUE(withAddress.findChild<QWidget *>(u"contributionButton"_s));
    EXPECT_FALSE(withAddress.findChild<QWidget *>(u"contributionPlaceholder"_s));
    auto *website = withAddress.findChild<QLabel *>(u"websiteLink"_s);
    ASSERT_TRUE(website);
    EXPECT_EQ(website->textFormat(), Qt::PlainText);
    EXPECT_FALSE(website->text().contains(u"<a"_s));
    auto *support = withAddress.findChild<QLabel *>(u"supportLink"_s);
    ASSERT_TRUE(support);
    EXPECT_TRUE(support->text().contains(u"mailto:help@velorine.example"_s));
    EXPECT_EQ(withAddress.width(), 560);
}

} // namespace
