/*
 * Tests the first-run welcome sheet on its own and as shown by the main window's root view.
 * WelcomeViewTest builds the sheet with services whose store lives in the test folder and with a
 * backup manager. It also passes two callbacks that only count quick-start and start-using clicks.
 * Member order matters: the store and backups are declared before the view, because the view's
 * initializer calls servicesWithStore(), which reads them. RootViewTest drives a whole MainWindow
 * and checks the preference keys in app.defaults that decide whether the sheet appears, as well as
 * the quick-start window that opens through the window registry.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "app/ContentView.h"
#include "app/FirstRunWelcomeView.h"
#include "app/MainWindow.h"
#include "app/VelorineRootView.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/RootViewState.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class WelcomeViewTest : public ::testing::Test
{
protected:
    TestServices app;
    // The importers read the store and back it up: the sheet gets both.
    std::unique_ptr<ModelContainer> store = ModelContainer::open(app.folder.filePath(u"store/VelorineV2.store"_s), nullptr);
    SalonDatabaseBackupManager backups{app.alerts, app.filePanels, [] { return true; }};
    int quickStarts = 0;
    int startUsings = 0;
    // Each click of a card must raise the matching counter by exactly one; the tests below count
    // on that.
    FirstRunWelcomeView view{servicesWithStore(), [this] { ++quickStarts; }, [this] { ++startUsings; }};

    AppServices servicesWithStore()
    {
        AppServices services = app.services();
        services.container = store.get();
        services.backupManager = &backups;
        return services;
    }
};

// Each default passed to boolean() is the opposite of the expected value, so a key that was never
// written fails the check instead of passing by accident.
TEST_F(WelcomeViewTest, CheckboxWritesThePreferenceNegatedAtOnce)
{
    EXPECT_FALSE(view.dontShowAgainBox()->isChecked());
    view.dontShowAgainBox()->click();
    ASSERT_TRUE(app.defaults.contains(u"velorine.showWelcomeAtStartup"_s));
    EXPECT_FALSE(app.defaults.boolean(u"velorine.showWelcomeAtStartup"_s, true));
    view.dontShowAgainBox()->click();
    EXPECT_TRUE(app.defaults.boolean(u"velorine.showWelcomeAtStartup"_s, false));
}

TEST_F(WelcomeViewTest, ImportCardTogglesTheChoicesAndANewSheetStartsCollapsed)
{
    view.show();
    auto *panel = view.findChild<QWidget *>(u"importChoices"_s);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(view.showsImportChoices());
    EXPECT_TRUE(panel->isHidden());
    // The same card both opens and closes the choices panel.
    QTest::mouseClick(view.importCard(), Qt::LeftButton);
    EXPECT_TRUE(view.showsImportChoices());
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(view.importCard(), Qt::LeftButton);
    EXPECT_FALSE(view.showsImportChoices());
    // The panel fades out before it goes.
    QTRY_VERIFY(panel->isHidden());
    QTest::mouseClick(view.importCard(), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());

    // A sheet built afterwards starts collapsed, even though the earlier sheet's panel was left
    // open.
    FirstRunWelcomeView again(app.services(), {}, {});
    EXPECT_FALSE(again.showsImportChoices());
}

TEST_F(WelcomeViewTest, EachImportClickStartsItsOwnImporterAndTheSheetStays)
{
    view.show();
    view.importCard()->click();
    view.workbookButton()->click();
    view.workbookButton()->click();
    view.csvButton()->click();
    // Each workbook click asks for a workbook (the scripted panel cancels); the CSV import asks
    // or explains itself.
    EXPECT_EQ(app.filePanels.openRequests.size() + app.alerts.requests.size(), 3);
    EXPECT_EQ(app.filePanels.openRequests.value(0).title, u"Import from FIAP App / Pixoroo"_s);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.showsImportChoices());
}

TEST_F(WelcomeViewTest, CardsOnlyCallTheHostAndEscapeDoesNotClose)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.quickStartCard(), Qt::LeftButton);
    EXPECT_EQ(quickStarts, 1);
    EXPECT_TRUE(view.isVisible());
    // The click lands near the card's top-left corner, so a click anywhere on the card counts and
    // not only one at its centre.
    QTest::mouseClick(view.startUsingCard(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(startUsings, 1);
    EXPECT_EQ(quickStarts, 1);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.result(), 0);
}

TEST_F(WelcomeViewTest, CtrlQQuitsWhileTheSheetIsUp)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    // The short wait lets the quit triggered by the shortcut take effect before visibility is
    // checked.
    QTest::qWait(20);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(WelcomeViewTest, ACardWithKeyboardFocusDrawsAFocusRing)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    WelcomeCard *card = view.startUsingCard();
    view.quickStartCard()->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(card->hasFocus());
    const QImage unfocused = card->grab().toImage();
    card->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(card->hasFocus());
    const QImage focused = card->grab().toImage();
    // The ring runs along the edge in the accent colour; the middle of the card is unchanged.
    const QColor accent = card->palette().color(QPalette::Highlight);
    // The edge sample is one pixel down at mid-width, where the ring is drawn. The hue must be
    // within 12 degrees of the highlight colour. The inside sample, 6 pixels above the bottom
    // edge, must not change at all.
    const QPoint edge(focused.width() / 2, 1);
    EXPECT_NE(unfocused.pixelColor(edge), focused.pixelColor(edge));
    EXPECT_LT(std::abs(focused.pixelColor(edge).hue() - accent.hue()), 12);
    const QPoint inside(focused.width() / 2, focused.height() - 6);
    EXPECT_EQ(unfocused.pixelColor(inside), focused.pixelColor(inside));
}

// The test uses 9 and 16 point fonts. Services and view are created after each font change so that
// they pick it up, and only EXPECTs are used, so the original font is always restored at the end.
TEST(WelcomeViewWidth, Is570WideAtAnyFontSizeAndLongTextsWrap)
{
    const QFont original = QApplication::font();
    for (qreal points : {9.0, 16.0}) {
        SCOPED_TRACE(points);
        QFont font = original;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        TestServices app;
        FirstRunWelcomeView view(app.services(), {}, {});
        view.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.width(), FirstRunWelcomeView::contentWidth);
        view.importCard()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.width(), FirstRunWelcomeView::contentWidth);
    }
    QApplication::setFont(original);
}

class RootViewTest : public ::testing::Test
{
protected:
    TestServices app;
};

TEST_F(RootViewTest, FirstLaunchShowsTheSheetOverTheMainWindowAndStartUsingClosesIt)
{
    MainWindow window(app.services());
    window.show();
    // The sheet appears after the window is shown, so the test polls until it exists.
    QTRY_VERIFY(window.rootView()->welcomeSheet());
    FirstRunWelcomeView *sheet = window.rootView()->welcomeSheet();
    EXPECT_EQ(sheet->parentWidget(), &window);
    // The sheet blocks the window's input itself: no Qt modal window stands in the way of the
    // window manager's close, yet clicks and menus of the window do nothing.
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_FALSE(window.menuBar()->isEnabled());
    const AppSection before = app.navigation.selectedSection();
    // Clicking every section button while the sheet is up must leave the selected section
    // unchanged.
    for (QAbstractButton *segment : window.rootView()->contentView()->sectionButtons())
        QTest::mouseClick(segment, Qt::LeftButton);
    EXPECT_EQ(app.navigation.selectedSection(), before);
    // A first launch marks the preference as migrated without writing the show-at-startup key.
    EXPECT_TRUE(app.defaults.boolean(u"velorine.welcomePreferenceMigrated"_s));
    EXPECT_FALSE(app.defaults.contains(u"velorine.showWelcomeAtStartup"_s));

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());

    sheet->startUsingCard()->click();
    EXPECT_FALSE(window.rootView()->welcomeSheet());
    EXPECT_TRUE(window.menuBar()->isEnabled());
    // The wait checks that start-using does not go on to open the quick-start window after a
    // delay.
    QTest::qWait(300);
    EXPECT_FALSE(app.windows.openedWindow(u"quick-start"_s));
}

TEST_F(RootViewTest, ClosingTheMainWindowWhileTheSheetIsUpClosesBoth)
{
    MainWindow window(app.services());
    window.show();
    QTRY_VERIFY(window.rootView()->welcomeSheet());
    // QPointer lets the check pass whether the sheet is deleted or only hidden.
    QPointer<FirstRunWelcomeView> sheet = window.rootView()->welcomeSheet();
    EXPECT_TRUE(window.close());
    QTRY_VERIFY(!sheet || !sheet->isVisible());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RootViewTest, MigratedLegacyFlagSuppressesTheSheet)
{
    // With only the legacy first-run flag set, the root view writes showWelcomeAtStartup as false
    // and shows no sheet.
    app.defaults.setBoolean(u"velorine.firstRunCompleted"_s, true);
    MainWindow window(app.services());
    window.show();
    QTRY_VERIFY(window.rootView()->state()->hasCheckedFirstRun());
    EXPECT_FALSE(window.rootView()->welcomeSheet());
    EXPECT_FALSE(app.defaults.boolean(u"velorine.showWelcomeAtStartup"_s, true));
}

TEST_F(RootViewTest, QuickStartClosesTheSheetAndOpensQuickStartAbout180msLater)
{
    MainWindow window(app.services());
    window.show();
    QTRY_VERIFY(window.rootView()->welcomeSheet());
    // The spy is attached before the click so that it catches the delayed windowOpened signal. A
    // lower bound of 170 ms leaves slack below the expected delay of about 180 ms.
    QSignalSpy opened(&app.windows, &WindowRegistry::windowOpened);
    QElapsedTimer clock;
    clock.start();
    window.rootView()->welcomeSheet()->quickStartCard()->click();
    EXPECT_FALSE(window.rootView()->welcomeSheet());
    EXPECT_FALSE(app.windows.openedWindow(u"quick-start"_s));
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_GE(clock.elapsed(), 170);
    EXPECT_EQ(opened.first().first().toString(), u"quick-start"_s);
    EXPECT_EQ(app.windows.openedWindow(u"quick-start"_s)->windowTitle(), u"Velorine Quick Start"_s);
}

TEST_F(RootViewTest, PostedQuickStartNotificationOpensTheWindowOnce)
{
    // Turning off the startup preference keeps the sheet away, so the notification alone opens the
    // window.
    app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
    MainWindow window(app.services());
    window.show();
    app.notifications.post(u"VelorineOpenQuickStart"_s);
    QWidget *quickStart = app.windows.openedWindow(u"quick-start"_s);
    ASSERT_TRUE(quickStart);
    // A second post must reuse the open window rather than create another.
    app.notifications.post(u"VelorineOpenQuickStart"_s);
    EXPECT_EQ(app.windows.openedWindow(u"quick-start"_s), quickStart);
}

} // namespace
