/*
 * Drives a shown HelpView through its search field and sidebar list, and checks which topics are
 * listed, which row is highlighted and which page is shown. The fixture resizes and shows the view
 * before each test, so mouse clicks at item rectangles land on laid-out rows. The view keeps the
 * search, the list selection and the page in step: typing filters the list and moves the
 * highlight, clearing the selection falls back to the welcome page, and clearing the search
 * restores the full list while keeping the selection.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include "help/HelpPageView.h"
#include "help/HelpSearchField.h"
#include "help/HelpSidebarList.h"
#include "help/HelpView.h"
#include "platform/ContentUnavailableView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class HelpViewTest : public ::testing::Test
{
protected:
    HelpView view;

    void SetUp() override
    {
        view.resize(960, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Titles of the rows currently listed, that is, after any filtering.
    QStringList rows() const
    {
        QStringList titles;
        for (int i = 0; i < view.topicList()->count(); ++i)
            titles.append(view.topicList()->item(i)->text());
        return titles;
    }
    // "(none)" stands for having no selected row, so that state can be compared like a title.
    QString highlighted() const
    {
        const std::optional<int> row = view.topicList()->selectedRow();
        return row ? view.topicList()->item(*row)->text() : u"(none)"_s;
    }
    // The page name is a path such as "pages/welcome", which identifies the page without
    // inspecting its widgets.
    QString shownPage() const { return view.pageView()->pageName(); }
    QLineEdit *field() const { return view.searchField()->lineEdit(); }
    bool listShown() const { return view.topicList()->isVisible(); }
};

TEST_F(HelpViewTest, OpensOnWelcomeWithEveryTopicListed)
{
    // All nineteen topics are listed, Welcome is highlighted and shown, the clear button stays
    // hidden while the field is empty, and each row carries a symbol name in its UserRole data, as
    // row 9 shows.
    EXPECT_EQ(rows().size(), 19);
    EXPECT_EQ(rows().first(), u"Welcome"_s);
    EXPECT_EQ(rows().last(), u"Help & Support"_s);
    EXPECT_EQ(highlighted(), u"Welcome"_s);
    EXPECT_EQ(shownPage(), u"pages/welcome"_s);
    EXPECT_EQ(field()->placeholderText(), u"Search Help"_s);
    EXPECT_FALSE(view.searchField()->clearButton()->isVisible());
    EXPECT_EQ(view.topicList()->item(9)->data(Qt::UserRole).toString(), u"crown"_s);
}

TEST_F(HelpViewTest, TypingBackupMovesTheHighlightToImportingRecordsAndShowsItsPage)
{
    // A single "b" already moves the highlight to the first matching row and shows that row's
    // page; the full word narrows the list to five rows, with the highlight on the first.
    QTest::keyClick(field(), Qt::Key_B);
    EXPECT_EQ(highlighted(), u"Images"_s);
    EXPECT_EQ(shownPage(), u"pages/images"_s);
    QTest::keyClicks(field(), u"ackup"_s);
    EXPECT_EQ(rows(), (QStringList{u"Importing Records"_s, u"Backup & Restore"_s, u"Starting a New Database"_s,
                                   u"Useful Tips"_s, u"Keyboard Shortcuts"_s}));
    EXPECT_EQ(highlighted(), u"Importing Records"_s);
    EXPECT_EQ(shownPage(), u"pages/importing"_s);
    EXPECT_TRUE(view.searchField()->clearButton()->isVisible());
    EXPECT_EQ(view.searchField()->clearButton()->toolTip(), u"Clear Search"_s);
}

TEST_F(HelpViewTest, AQueryMatchingNothingShowsNoHelpTopicsAndTheWelcomePage)
{
    // Clicking row 13 selects Backup & Restore, so the no-match fallback is seen to leave a page
    // other than welcome.
    QTest::mouseClick(view.topicList()->viewport(), Qt::LeftButton, {},
                      view.topicList()->visualItemRect(view.topicList()->item(13)).center());
    EXPECT_EQ(shownPage(), u"pages/backup"_s);

    // With no match, the list is hidden in favour of the no-results view, the selection is cleared
    // and the welcome page is shown.
    QTest::keyClicks(field(), u"xyz"_s);
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(view.noResultsView()->isVisible());
    EXPECT_EQ(view.noResultsView()->title(), u"No Help Topics"_s);
    EXPECT_EQ(view.noResultsView()->description(), u"Try another word or phrase."_s);
    EXPECT_EQ(view.state().selectedTopic(), std::nullopt);
    EXPECT_EQ(shownPage(), u"pages/welcome"_s);

    // Two backspaces leave "x", which matches three topics; the highlight stays empty and the page
    // stays on welcome until a row is clicked.
    QTest::keyClick(field(), Qt::Key_Backspace);
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(rows(), (QStringList{u"Salons"_s, u"Importing Records"_s, u"Help & Support"_s}));
    EXPECT_EQ(highlighted(), u"(none)"_s);
    EXPECT_EQ(shownPage(), u"pages/welcome"_s);

    QTest::mouseClick(view.topicList()->viewport(), Qt::LeftButton, {},
                      view.topicList()->visualItemRect(view.topicList()->item(2)).center());
    EXPECT_EQ(highlighted(), u"Help & Support"_s);
    EXPECT_EQ(shownPage(), u"pages/support"_s);
}

TEST_F(HelpViewTest, SpacesAndTheClearButtonListEveryTopicAndKeepTheSelection)
{
    // A query of only spaces counts as empty: every topic stays listed and the highlight does not
    // move.
    QTest::keyClicks(field(), u"   "_s);
    EXPECT_EQ(rows().size(), 19);
    EXPECT_EQ(highlighted(), u"Welcome"_s);

    field()->clear();
    // "crown points" matches two topics, and the highlight moves to the first of them.
    QTest::keyClicks(field(), u"crown points"_s);
    EXPECT_EQ(rows(), (QStringList{u"GPU"_s, u"BPE"_s}));
    EXPECT_EQ(highlighted(), u"GPU"_s);

    // The clear button empties the field and hides itself, and all topics return, but the topic
    // chosen by the search stays selected and shown.
    QTest::mouseClick(view.searchField()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field()->text(), QString());
    EXPECT_FALSE(view.searchField()->clearButton()->isVisible());
    EXPECT_EQ(rows().size(), 19);
    EXPECT_EQ(highlighted(), u"GPU"_s);
    EXPECT_EQ(shownPage(), u"pages/gpu"_s);
}

TEST_F(HelpViewTest, ClearingTheListSelectionShowsTheWelcomePage)
{
    // Row 17 is Keyboard Shortcuts; a Control-click on the selected row deselects it, and the view
    // then falls back to the welcome page.
    QTest::mouseClick(view.topicList()->viewport(), Qt::LeftButton, {},
                      view.topicList()->visualItemRect(view.topicList()->item(17)).center());
    EXPECT_EQ(shownPage(), u"pages/shortcuts"_s);
    QTest::mouseClick(view.topicList()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view.topicList()->visualItemRect(view.topicList()->item(17)).center());
    EXPECT_EQ(highlighted(), u"(none)"_s);
    EXPECT_EQ(shownPage(), u"pages/welcome"_s);
}

// The window keeps a minimum of 820 by 580, and the sidebar keeps its initial width through a
// resize; splitter requests beyond the limits are held to sidebarMaximumWidth and
// sidebarMinimumWidth.
TEST_F(HelpViewTest, KeepsItsMinimumSizeAndItsSidebarWidths)
{
    EXPECT_EQ(view.minimumSize(), QSize(820, 580));
    EXPECT_EQ(view.splitter()->sizes().first(), HelpView::sidebarInitialWidth);

    view.resize(1600, 900);
    // The short wait lets the resize be processed before the splitter sizes are read.
    QTest::qWait(20);
    EXPECT_EQ(view.splitter()->sizes().first(), HelpView::sidebarInitialWidth);
    view.splitter()->setSizes({900, view.width() - 900});
    EXPECT_LE(view.splitter()->widget(0)->width(), HelpView::sidebarMaximumWidth);
    view.splitter()->setSizes({40, view.width() - 40});
    EXPECT_GE(view.splitter()->widget(0)->width(), HelpView::sidebarMinimumWidth);

    // Asking for a size below the minimum still leaves the window at least 820 by 580.
    view.resize(300, 200);
    QTest::qWait(20);
    EXPECT_GE(view.width(), 820);
    EXPECT_GE(view.height(), 580);
}

} // namespace
