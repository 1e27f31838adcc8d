/*
 * Tests VelorineCommands, which fills a QMenuBar with named QActions and ties them to the shared
 * AppNavigationState and window registry held by TestServices. The fixture builds services, a bare
 * menu bar and the commands once per test; each test then compares the menus with the static table
 * in menuSpecs, reads enabling and check marks after changing navigation state, or triggers items
 * and inspects the posted commandRequest, the selected section or the opened windows. Items are
 * found by name through commands.action, and the same name may sit in two menus. The last test
 * builds a whole MainWindow to check that a shortcut reaches a workspace once.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "app/MainWindow.h"
#include "images/ImageLibraryView.h"
#include "workspaces/images/ImageLibraryController.h"
#include "app/VelorineCommands.h"
#include "platform/AccessLetters.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One expected menu item: the action name passed to commands.action, the title shown once access
// markers are stripped by AccessLetters::shown, and the shortcut, where an empty QKeySequence
// means the item has none.
struct ItemSpec {
    QString name;
    QString title;
    QKeySequence shortcut;
};

// Every item of the menus, in menu order, with its title and shortcut.
const QList<QPair<QString, QList<ItemSpec>>> &menuSpecs()
{
    // Built once on first call and kept for the program's life. file.newImage and file.newSalon
    // appear in both the File menu and a record menu; the menus test compares pointers, so both
    // places must hold the one QAction registered under that name.
    static const QList<QPair<QString, QList<ItemSpec>>> specs{
        {u"File"_s,
         {{u"file.newImage"_s, u"New Image…"_s, QKeySequence(Qt::CTRL | Qt::Key_N)},
          {u"file.newSalon"_s, u"New Salon…"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
          {u"file.duplicateSalon"_s, u"Create from Existing Salon…"_s,
           QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_N)},
          {u"file.importWorkbook"_s, u"Import Pixoroo / FIAP Workbook…"_s, {}},
          {u"file.importCSV"_s, u"Import Velorine CSV…"_s, {}},
          {u"file.settings"_s, u"Settings…"_s, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
          {u"file.quit"_s, u"Quit"_s, QKeySequence(Qt::CTRL | Qt::Key_Q)}}},
        {u"View"_s,
         {{u"view.salons"_s, u"Salons"_s, QKeySequence(Qt::CTRL | Qt::Key_1)},
          {u"view.images"_s, u"Images"_s, QKeySequence(Qt::CTRL | Qt::Key_2)},
          {u"view.distinctions"_s, u"Distinctions"_s, QKeySequence(Qt::CTRL | Qt::Key_3)}}},
        {u"Image"_s,
         {{u"file.newImage"_s, u"New Image…"_s, QKeySequence(Qt::CTRL | Qt::Key_N)},
          {u"image.rename"_s, u"Rename Master Image…"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
          {u"image.delete"_s, u"Delete Image…"_s, {}}}},
        {u"Salon"_s,
         {{u"file.newSalon"_s, u"New Salon…"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
          {u"salon.duplicate"_s, u"Create from Existing Salon…"_s, {}},
          {u"salon.delete"_s, u"Delete Salon…"_s, {}}}},
        {u"Distinctions"_s,
         {{u"distinctions.fiap"_s, u"FIAP"_s, {}},
          {u"distinctions.psa"_s, u"PSA"_s, {}},
          {u"distinctions.iaap"_s, u"IAAP"_s, {}},
          {u"distinctions.gpu"_s, u"GPU"_s, {}},
          {u"distinctions.bpe"_s, u"BPE"_s, {}},
          {u"distinctions.ukicpg"_s, u"UKICPG"_s, {}},
          {u"distinctions.progress"_s, u"Progress"_s, {}},
          {u"distinctions.leagueTables"_s, u"League Tables"_s, {}}}},
        {u"Database"_s,
         {{u"database.backUp"_s, u"Back Up Database…"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)},
          {u"database.restore"_s, u"Restore Database…"_s, {}},
          {u"database.restoreAutomatic"_s, u"Restore Automatic Backup…"_s, {}},
          {u"database.startNew"_s, u"Start New Database…"_s, {}}}},
        {u"Help"_s,
         {{u"help.help"_s, u"Velorine Help"_s, QKeySequence(Qt::CTRL | Qt::Key_Question)},
          {u"help.quickStart"_s, u"Velorine Quick Start"_s, {}},
          {u"help.about"_s, u"About Velorine"_s, {}}}},
    };
    return specs;
}

// Members are built in declaration order, so app and menuBar exist before commands takes
// app.services() and &menuBar. They are destroyed in reverse, so commands goes before the bar it
// filled.
class VelorineCommandsTest : public ::testing::Test
{
protected:
    TestServices app;
    QMenuBar menuBar;
    VelorineCommands commands{app.services(), &menuBar};

    QAction *action(const QString &name)
    {
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void; the failure message names the action that was not found.
        QAction *found = commands.action(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
};

TEST_F(VelorineCommandsTest, MenusHoldEveryItemInOrderWithItsTitleAndShortcut)
{
    const auto &specs = menuSpecs();
    // Fatal here because the loop below indexes menus().at(m) by the spec count, so a size
    // mismatch would read out of range.
    ASSERT_EQ(commands.menus().size(), specs.size());
    for (int m = 0; m < specs.size(); ++m) {
        QMenu *menu = commands.menus().at(m);
        // Dropping every '&' makes a title such as "&File" compare equal to "File".
        EXPECT_EQ(menu->title().remove(u'&'), specs.at(m).first);
        QList<QAction *> items;
        // Separators are left out so item positions line up with the spec list, which has none.
        for (QAction *item : menu->actions()) {
            if (!item->isSeparator())
                items << item;
        }
        const QList<ItemSpec> &expected = specs.at(m).second;
        ASSERT_EQ(items.size(), expected.size()) << specs.at(m).first.toStdString();
        for (int i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected.at(i).name.toStdString());
            // Pointer equality shows the menu holds the very action registered under that name,
            // not a copy made for this menu.
            EXPECT_EQ(items.at(i), action(expected.at(i).name));
            EXPECT_EQ(AccessLetters::shown(items.at(i)->text()).title, expected.at(i).title);
            EXPECT_EQ(items.at(i)->shortcut(), expected.at(i).shortcut);
            // Fails if an item is registered and placed in the menu but hidden.
            EXPECT_TRUE(items.at(i)->isVisible());
        }
    }
}

// Every title of the menu bar and every item of its menus is chosen by a letter of its own in its
// menu, whatever is enabled; an item shared by two menus keeps one letter in both.
TEST_F(VelorineCommandsTest, EveryItemHasAnAccessLetterOfItsOwnInItsMenu)
{
    // The first list is the menu bar's own actions, which are the menu titles; each later list is
    // one menu's items. Letters need only be distinct within one list.
    QList<QList<QAction *>> menus{menuBar.actions()};
    for (QMenu *menu : commands.menus())
        menus.append(menu->actions());
    for (const QList<QAction *> &items : menus) {
        QSet<QString> letters;
        for (QAction *item : items) {
            if (item->isSeparator())
                continue;
            const AccessLetters::Shown shown = AccessLetters::shown(item->text());
            // shown.letter is an index into the shown title; stopping here keeps at() below from
            // being called with a negative index.
            ASSERT_GE(shown.letter, 0) << shown.title.toStdString();
            // Case folding makes "N" and "n" count as the same letter.
            const QString letter = shown.title.at(shown.letter).toCaseFolded();
            EXPECT_FALSE(letters.contains(letter)) << shown.title.toStdString();
            letters.insert(letter);
        }
    }
    // Index 0 of "New Image…" is its 'N'. Because the item is shared, this one letter must also
    // fit among the other letters of the Image menu.
    EXPECT_EQ(AccessLetters::shown(action(u"file.newImage"_s)->text()).letter, 0);
}

// F10 opens the first menu, from which the arrows go on to the others.
TEST_F(VelorineCommandsTest, F10OpensTheFirstMenu)
{
    menuBar.show();
    // The bar is shown and made the active window so key clicks reach it; processEvents lets the
    // show and activation land before the first key is sent.
    QApplication::setActiveWindow(&menuBar);
    QCoreApplication::processEvents();
    QTest::keyClick(&menuBar, Qt::Key_F10);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), commands.menus().constFirst());
    // Right arrow moves from the open popup to the next menu in bar order, here the second one.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), commands.menus().at(1));
    // The popup is closed so no open menu is left behind when the fixture destroys the bar.
    QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();
}

// One navigation situation and the items expected disabled and checked in it.
struct StateCase {
    const char *name;
    // Changes the navigation state after the commands exist. Any item not named in disabled is
    // expected enabled, and any item not named in checked is expected unchecked.
    std::function<void(AppNavigationState &)> arrange;
    QStringList disabled;
    QStringList checked;
};

TEST_F(VelorineCommandsTest, EnablingAndCheckMarksFollowTheNavigationState)
{
    // While a draft is open, only Settings, Quit, the first three Database items and the Help
    // items stay enabled.
    const QStringList draftDisabled{u"file.newImage"_s,         u"file.newSalon"_s,
                                    u"file.duplicateSalon"_s,   u"file.importWorkbook"_s,
                                    u"file.importCSV"_s,        u"view.salons"_s,
                                    u"view.images"_s,           u"view.distinctions"_s,
                                    u"image.rename"_s,          u"image.delete"_s,
                                    u"salon.duplicate"_s,       u"salon.delete"_s,
                                    u"distinctions.fiap"_s,     u"distinctions.psa"_s,
                                    u"distinctions.iaap"_s,     u"distinctions.gpu"_s,
                                    u"distinctions.bpe"_s,      u"distinctions.ukicpg"_s,
                                    u"distinctions.progress"_s, u"distinctions.leagueTables"_s,
                                    u"database.startNew"_s};
    // Items that need a selected salon or image; with nothing selected in the default state, these
    // are the only disabled items.
    const QStringList noSelection{u"file.duplicateSalon"_s, u"salon.duplicate"_s, u"salon.delete"_s,
                                  u"image.rename"_s, u"image.delete"_s};
    // "start" expects view.salons checked, so Salons is the section shown in a fresh state. The
    // third case shows that a salon selection does not enable salon items while Images is shown,
    // and that only the image items come back on once an image is selected in Images.
    const QList<StateCase> cases{
        {"start", [](AppNavigationState &) {}, noSelection, {u"view.salons"_s}},
        {"salon selected in Salons",
         [](AppNavigationState &n) { n.setHasSelectedSalon(true); },
         {u"image.rename"_s, u"image.delete"_s},
         {u"view.salons"_s}},
        {"Images shown with a salon still selected",
         [](AppNavigationState &n) {
             n.setHasSelectedSalon(true);
             n.setSelectedSection(AppSection::images);
         },
         noSelection,
         {u"view.images"_s}},
        {"image selected in Images",
         [](AppNavigationState &n) {
             n.setSelectedSection(AppSection::images);
             n.setHasSelectedImage(true);
         },
         {u"file.duplicateSalon"_s, u"salon.duplicate"_s, u"salon.delete"_s},
         {u"view.images"_s}},
        {"salon draft open",
         [](AppNavigationState &n) {
             n.setHasSelectedSalon(true);
             n.setIsEditingSalonDraft(true);
         },
         draftDisabled,
         {u"view.salons"_s}},
        {"image draft open",
         [](AppNavigationState &n) {
             n.setSelectedSection(AppSection::images);
             n.setHasSelectedImage(true);
             n.setIsEditingImageDraft(true);
         },
         draftDisabled,
         {u"view.images"_s}},
        {"database reset",
         [](AppNavigationState &n) { n.beginDatabaseReset(); },
         noSelection + QStringList{u"view.salons"_s, u"view.images"_s, u"view.distinctions"_s},
         {u"view.salons"_s}},
        {"Distinctions showing League Tables",
         [](AppNavigationState &n) {
             n.setSelectedSection(AppSection::distinctions);
             n.setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
         },
         noSelection + QStringList{u"distinctions.fiap"_s, u"distinctions.psa"_s, u"distinctions.iaap"_s,
                                   u"distinctions.gpu"_s, u"distinctions.bpe"_s, u"distinctions.ukicpg"_s},
         {u"view.distinctions"_s, u"distinctions.leagueTables"_s}},
        {"Distinctions showing GPU progress",
         [](AppNavigationState &n) {
             n.setSelectedSection(AppSection::distinctions);
             n.setCurrentDistinctionSection(AppDistinctionSection::gpu);
         },
         noSelection,
         {u"view.distinctions"_s, u"distinctions.gpu"_s, u"distinctions.progress"_s}},
    };

    // Each case gets fresh services, a fresh bar and fresh commands so one case's state cannot
    // leak into the next. arrange runs after construction, so enabling must follow later state
    // changes and not just the state at build time.
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestServices local;
        QMenuBar bar;
        VelorineCommands menus(local.services(), &bar);
        c.arrange(local.navigation);
        // Every registered name is checked, so an item missing from both lists must be enabled and
        // unchecked.
        for (const QString &name : menus.actionNames()) {
            QAction *item = menus.action(name);
            EXPECT_EQ(item->isEnabled(), !c.disabled.contains(name)) << name.toStdString();
            EXPECT_EQ(item->isChecked(), c.checked.contains(name)) << name.toStdString();
        }
    }
}

TEST_F(VelorineCommandsTest, NewSalonFromImagesSwitchesToSalonsBeforePosting)
{
    // Starting in Images forces the item to change section before it posts.
    app.navigation.setSelectedSection(AppSection::images);
    QStringList order;
    QObject::connect(&app.navigation, &AppNavigationState::selectedSectionChanged,
                     [&] { order << u"section"_s; });
    QObject::connect(&app.navigation, &AppNavigationState::commandRequestChanged,
                     [&] { order << u"request"_s; });
    action(u"file.newSalon"_s)->trigger();
    // The section signal must come first, so anyone reacting to the request already sees Salons
    // selected.
    EXPECT_EQ(order, (QStringList{u"section"_s, u"request"_s}));
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    EXPECT_EQ(app.navigation.commandRequest()->command, AppCommand::newSalon);
}

TEST_F(VelorineCommandsTest, RecordItemsPostTheirCommandsWithOrWithoutASection)
{
    struct Case {
        QString item;
        AppSection shownBefore;
        AppCommand command;
        AppSection shownAfter;
        // Items that name a section assign it, even when it is already shown.
        int sectionAssignments;
    };
    // For example, file.newImage triggered while Salons is shown posts newImage, switches to
    // Images and emits one section change. salon.duplicate posts the same command as
    // file.duplicateSalon but emits none, because it names no section.
    const QList<Case> cases{
        {u"image.rename"_s, AppSection::images, AppCommand::renameImage, AppSection::images, 0},
        {u"image.delete"_s, AppSection::images, AppCommand::deleteImage, AppSection::images, 0},
        {u"file.newImage"_s, AppSection::salons, AppCommand::newImage, AppSection::images, 1},
        {u"file.duplicateSalon"_s, AppSection::salons, AppCommand::duplicateSalon, AppSection::salons, 1},
        {u"salon.duplicate"_s, AppSection::salons, AppCommand::duplicateSalon, AppSection::salons, 0},
        {u"salon.delete"_s, AppSection::salons, AppCommand::deleteSalon, AppSection::salons, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        app.navigation.setSelectedSection(c.shownBefore);
        // Both selections are set so every record item is enabled, whatever section a case starts
        // in.
        app.navigation.setHasSelectedImage(true);
        app.navigation.setHasSelectedSalon(true);
        // The spy is made after the setup calls, so only signals caused by the trigger are
        // counted.
        QSignalSpy section(&app.navigation, &AppNavigationState::selectedSectionChanged);
        action(c.item)->trigger();
        EXPECT_EQ(app.navigation.commandRequest()->command, c.command);
        EXPECT_EQ(app.navigation.selectedSection(), c.shownAfter);
        EXPECT_EQ(section.count(), c.sectionAssignments);
    }
}

TEST_F(VelorineCommandsTest, ViewAndDistinctionItemsNavigate)
{
    action(u"view.distinctions"_s)->trigger();
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::distinctions);
    // A view item only navigates, so no command request is posted.
    EXPECT_FALSE(app.navigation.commandRequest());
    EXPECT_TRUE(action(u"view.distinctions"_s)->isChecked());
    // Choosing the checked item again keeps its check mark.
    action(u"view.distinctions"_s)->trigger();
    EXPECT_TRUE(action(u"view.distinctions"_s)->isChecked());

    // League Tables and Progress set the distinctions workspace, while the body items such as
    // UKICPG set the distinction section, and their check marks exclude one another.
    action(u"distinctions.leagueTables"_s)->trigger();
    EXPECT_EQ(app.navigation.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::leagueTables);
    action(u"distinctions.progress"_s)->trigger();
    EXPECT_EQ(app.navigation.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::progress);
    action(u"distinctions.ukicpg"_s)->trigger();
    EXPECT_EQ(app.navigation.currentDistinctionSection(), AppDistinctionSection::ukicpg);
    EXPECT_TRUE(action(u"distinctions.ukicpg"_s)->isChecked());
    EXPECT_FALSE(action(u"distinctions.fiap"_s)->isChecked());
}

TEST_F(VelorineCommandsTest, HelpAndAboutItemsOpenTheirWindowsOnce)
{
    action(u"help.about"_s)->trigger();
    QWidget *about = app.windows.openedWindow(u"about-velorine"_s);
    ASSERT_TRUE(about);
    // A second trigger must reuse the open window, so the registry returns the same widget.
    action(u"help.about"_s)->trigger();
    EXPECT_EQ(app.windows.openedWindow(u"about-velorine"_s), about);
    action(u"help.help"_s)->trigger();
    EXPECT_TRUE(app.windows.openedWindow(u"velorine-help"_s));
    action(u"help.quickStart"_s)->trigger();
    EXPECT_TRUE(app.windows.openedWindow(u"quick-start"_s));
    action(u"file.settings"_s)->trigger();
    EXPECT_TRUE(app.windows.openedWindow(u"settings"_s));
}

// A plain TEST, because it needs a whole MainWindow built on its own services rather than the
// fixture's bare menu bar.
TEST(VelorineCommandsShortcuts, ControlNFiresExactlyOnce)
{
    TestServices app;
    app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
    // Listening before the window is made, so each request is seen before a workspace performs it
    // (a workspace kept from an earlier showing listens from then on).
    QList<AppCommand> posted;
    QObject::connect(&app.navigation, &AppNavigationState::commandRequestChanged, [&] {
        if (const auto request = app.navigation.commandRequest())
            posted.append(request->command);
    });
    MainWindow window(app.services());
    window.show();
    // Key events are sent only after the window is exposed, so they go to a shown, active window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // Ctrl+N belongs to file.newImage, which sits in two menus; exactly one posted request shows
    // the shortcut fires once and not once per menu.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(posted, QList<AppCommand>{AppCommand::newImage});
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
    // The Images workspace performed it: its create editor is open.
    EXPECT_TRUE(app.navigation.isEditingImageDraft());
    auto *images = window.findChild<ImageLibraryView *>();
    ASSERT_TRUE(images);
    // Cancelling the create editor lowers the image draft flag; with a draft open, file.newSalon
    // would be disabled, as in the draft cases above.
    images->library().cancelCreating();
    // The section's menus follow the lowered draft flag once the event loop has run.
    QCoreApplication::processEvents();
    ASSERT_FALSE(app.navigation.isEditingImageDraft());

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The list grows by exactly newSalon, so Ctrl+Shift+N posts once and Ctrl+N left no extra
    // request behind.
    EXPECT_EQ(posted, (QList<AppCommand>{AppCommand::newImage, AppCommand::newSalon}));
}

} // namespace
