/*
 * Opens the main window with its commands and checks how the help and quick-start windows are
 * reached: the Help menu's order and shortcuts, the window registry keeping one window per
 * identifier however often it is asked, Escape in the help search, and the delayed opening from
 * the welcome sheet's card. The fixture turns off the welcome sheet at startup before the main
 * window is built, so only the test that sets it back sees a sheet. A standalone test checks
 * QuickStartView's list, its fallback page when nothing is selected, and its width limits.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/MainWindow.h"
#include "app/VelorineCommands.h"
#include "app/VelorineRootView.h"
#include "platform/AccessLetters.h"
#include "help/HelpPageView.h"
#include "help/HelpSearchField.h"
#include "help/HelpSidebarList.h"
#include "help/HelpView.h"
#include "help/QuickStartView.h"
#include "ui/KeyboardSupport.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class HelpWindowsTest : public ::testing::Test
{
protected:
    TestServices app;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        // Set before the MainWindow is built; the welcome-sheet test sets it back to true before
        // building its own window, and only then does a sheet appear.
        app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
        window = std::make_unique<MainWindow>(app.services());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Lets events queued during startup run before any test inspects the window.
        QCoreApplication::processEvents();
    }
};

TEST_F(HelpWindowsTest, TheHelpMenuListsHelpAboveQuickStartAndHelpHasBothKeys)
{
    QMenu *help = nullptr;
    // The menu is found by its title with the access-letter marker, "&Help".
    for (QMenu *menu : window->commands()->menus())
        if (menu->title() == u"&Help"_s)
            help = menu;
    ASSERT_TRUE(help);
    QStringList titles;
    for (QAction *action : help->actions())
        if (!action->isSeparator())
            titles.append(AccessLetters::shown(action->text()).title);
    EXPECT_EQ(titles.mid(0, 2), (QStringList{u"Velorine Help"_s, u"Velorine Quick Start"_s}));
    // Both key sequences sit on the same action; shortcut() returns the first one, which is why
    // Ctrl+? is the shortcut shown.
    EXPECT_EQ(window->commands()->action(u"help.help"_s)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)}));
    EXPECT_EQ(window->commands()->action(u"help.help"_s)->shortcut().toString(QKeySequence::NativeText), u"Ctrl+?"_s);
}

TEST_F(HelpWindowsTest, F1AndControlQuestionMarkOpenOneHelpWindowFromAnyWindow)
{
    // The spies count registry openings and action triggers across every window that sends a key.
    QSignalSpy opened(&app.windows, &WindowRegistry::windowOpened);
    QSignalSpy triggered(window->commands()->action(u"help.help"_s), &QAction::triggered);
    // F1 sent to the main window opens help at 960 by 700, with a minimum of 820 by 580.
    QTest::keyClick(window.get(), Qt::Key_F1);
    auto *help = qobject_cast<HelpView *>(app.windows.openedWindow(u"velorine-help"_s));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle(), u"Velorine Help"_s);
    EXPECT_EQ(help->size(), QSize(960, 700));
    EXPECT_EQ(help->minimumSize(), QSize(820, 580));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));

    QWidget *quickStart = app.windows.openWindow(u"quick-start"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickStart));
    // Control-? from quick start and F1 from help itself trigger the same action, for three
    // triggers in all, yet the registry keeps the same help window and only two windows are ever
    // opened: help, then quick start.
    QTest::keyClick(quickStart, Qt::Key_Question, Qt::ControlModifier);
    QTest::keyClick(help, Qt::Key_F1);
    EXPECT_EQ(triggered.count(), 3);
    EXPECT_EQ(app.windows.openedWindow(u"velorine-help"_s), help);
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(0).first().toString(), u"velorine-help"_s);
    EXPECT_EQ(opened.at(1).first().toString(), u"quick-start"_s);
}

// Escape in Help's search clears the search and keeps the window; the next one closes it.
TEST_F(HelpWindowsTest, EscapeInTheSearchClearsItBeforeItClosesHelp)
{
    window->commands()->action(u"help.help"_s)->trigger();
    auto *help = qobject_cast<HelpView *>(app.windows.openedWindow(u"velorine-help"_s));
    ASSERT_TRUE(help);
    // Activating the window and focusing the field with a Tab reason makes the typed keys go
    // through normal focus handling.
    Keyboard::activate(help);
    QLineEdit *search = help->searchField()->lineEdit();
    search->setFocus(Qt::TabFocusReason);
    Keyboard::type(help, "backup");
    ASSERT_EQ(help->searchField()->text(), u"backup"_s);
    Keyboard::press(help, Qt::Key_Escape);
    // Flushing deferred deletes makes a window closed with deleteLater disappear before the
    // registry is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app.windows.openedWindow(u"velorine-help"_s), help);
    EXPECT_TRUE(help->searchField()->text().isEmpty());
    EXPECT_FALSE(help->searchField()->clearButton()->isVisible());
    // With the search already empty, the same key closes help.
    Keyboard::press(help, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app.windows.openedWindow(u"velorine-help"_s));
}

TEST_F(HelpWindowsTest, ChoosingQuickStartTwiceGivesOneWindowOnGettingStarted)
{
    // Triggering the command twice gives one window, 920 by 660 with a minimum of 780 by 540,
    // opened on Getting Started.
    QAction *item = window->commands()->action(u"help.quickStart"_s);
    item->trigger();
    auto *quickStart = qobject_cast<QuickStartView *>(app.windows.openedWindow(u"quick-start"_s));
    ASSERT_TRUE(quickStart);
    item->trigger();
    EXPECT_EQ(app.windows.openedWindow(u"quick-start"_s), quickStart);
    EXPECT_EQ(quickStart->windowTitle(), u"Velorine Quick Start"_s);
    EXPECT_EQ(quickStart->size(), QSize(920, 660));
    EXPECT_EQ(quickStart->minimumSize(), QSize(780, 540));
    EXPECT_EQ(quickStart->selectedTopic(), QuickStartTopic::gettingStarted);
    EXPECT_EQ(quickStart->pageView()->pageName(), u"quick-start/gettingStarted"_s);
}

TEST_F(HelpWindowsTest, TheWelcomeSheetsQuickStartCardOpensTheQuickStartView)
{
    // Only the window built after this line shows the welcome sheet at startup.
    app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, true);
    MainWindow second(app.services());
    second.show();
    // QTRY_VERIFY polls, because the sheet appears only after startup events have run.
    QTRY_VERIFY(second.rootView()->welcomeSheet());
    QElapsedTimer clock;
    clock.start();
    // The click does not open quick start at once; the window appears later, no sooner than 170 ms
    // after the clock started just before the click.
    second.rootView()->welcomeSheet()->quickStartCard()->click();
    EXPECT_FALSE(app.windows.openedWindow(u"quick-start"_s));
    QTRY_VERIFY(app.windows.openedWindow(u"quick-start"_s));
    EXPECT_GE(clock.elapsed(), 170);
    EXPECT_TRUE(qobject_cast<QuickStartView *>(app.windows.openedWindow(u"quick-start"_s)));
}

TEST(QuickStartViewTest, ListsSevenTopicsAndShowsGettingStartedWhileNoneIsSelected)
{
    QuickStartView view;
    view.resize(920, 660);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    HelpSidebarList *list = view.topicList();
    ASSERT_EQ(list->count(), 7);
    const QList<QuickStartTopic> &topics = allCases<QuickStartTopic>();
    // Rows follow allCases order, with each topic's raw value as text and its symbol in UserRole
    // data.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list->item(i)->text(), rawValue(topics.at(i)));
        EXPECT_EQ(list->item(i)->data(Qt::UserRole).toString(), QuickStartTopics::symbol(topics.at(i)));
    }
    // The first row starts selected.
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(view.splitter()->sizes().first(), QuickStartView::sidebarInitialWidth);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(view.selectedTopic(), QuickStartTopic::importing);
    EXPECT_EQ(view.pageView()->pageName(), u"quick-start/importing"_s);
    // The importing page has twelve top-level blocks in its column.
    EXPECT_EQ(view.pageView()->pageColumn()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 12);

    // A Control-click deselects the row; selectedTopic becomes empty, yet the view still shows
    // Getting Started.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(view.selectedTopic(), std::nullopt);
    EXPECT_EQ(list->selectedRow(), std::nullopt);
    EXPECT_EQ(view.pageView()->pageName(), u"quick-start/gettingStarted"_s);

    // At 2000 wide the sidebar keeps its initial width and the column stops at pageMaximumWidth;
    // an oversized splitter request is held to sidebarMaximumWidth.
    view.resize(2000, 900);
    QTest::qWait(20);
    EXPECT_EQ(view.splitter()->sizes().first(), QuickStartView::sidebarInitialWidth);
    EXPECT_EQ(view.pageView()->pageColumn()->width(), QuickStartView::pageMaximumWidth);
    view.splitter()->setSizes({900, view.width() - 900});
    EXPECT_LE(view.splitter()->widget(0)->width(), QuickStartView::sidebarMaximumWidth);
}

} // namespace
