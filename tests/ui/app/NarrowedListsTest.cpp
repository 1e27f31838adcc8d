// Every list with a search or a filter and a detail beside it, driven by keys: narrowed so that the
// row the detail shows is hidden, the detail follows the list's current row (which is the marked
// one), the detail's action acts on the record shown, Down moves on and the detail follows, and a
// narrowing that lists nothing leaves no current row and the detail empty.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "distinctions/browsers/HistoryTable.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/league/ImageLeagueTableView.h"
#include "distinctions/shell/DistinctionsView.h"
#include "help/HelpSearchField.h"
#include "help/HelpSidebarList.h"
#include "help/HelpView.h"
#include "images/ImageHistoryView.h"
#include "images/ImageLibraryListModel.h"
#include "images/ImageLibraryView.h"
#include "images/ImageRecordDetailView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/SceneStorage.h"
#include "platform/TextServices.h"
#include "platform/VelorineRecordTableRows.h"
#include "store/ModelContext.h"
#include "support/TestSupport.h"
#include "ui/KeyboardSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/help/HelpTopic.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A list as the table drives it.
struct NarrowedList {
    std::shared_ptr<QWidget> window;
    QAbstractItemView *list = nullptr;
    // Narrows the list by keys to the named search or filter.
    std::function<void(const QString &)> narrow;
    // The title of the record the detail shows; empty for none.
    std::function<QString()> shown;
    std::function<QString(const QModelIndex &)> rowTitle;
    // Performs the detail's action on its first row by keys and gives the title of the record it
    // acted on; none for a detail without an action.
    std::function<std::optional<QString>()> act;
};

class NarrowedListsTest : public ::testing::Test
{
public:
    TestServices app;

    ModelContext &context() { return app.container->mainContext(); }

    ImageModel *image(const QString &title)
    {
        auto record = ImageModel::create({.id = TextServices::newUUIDString(), .title = title});
        context().insert(record);
        return record.get();
    }

    SalonModel *salon(const QString &name, bool fiap, bool psa)
    {
        auto record = SalonModel::create({.id = TextServices::newUUIDString(),
                                          .name = name,
                                          .countryValue = u"England"_s,
                                          .closingDate = QDateTime(QDate(2025, 3, 3), QTime(12, 0), Qt::UTC),
                                          .hasFIAPPatronage = fiap,
                                          .fiapReference = fiap ? u"2025/118"_s : QString(),
                                          .hasPSAPatronage = psa});
        context().insert(record);
        return record.get();
    }

    void entry(ImageModel *image, SalonModel *salon)
    {
        auto record = EntryModel::create({.id = TextServices::newUUIDString(),
                                          .entryClassValue = u"Open Colour"_s,
                                          .statusValue = u"Acceptance"_s,
                                          .imageTypeValue = u"PI"_s,
                                          .entryDate = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC),
                                          .image = image,
                                          .salon = salon});
        context().insert(record);
    }

    // Night Market (three acceptances at PSA salons) and two images with FIAP acceptances: Silver
    // Fox (two) and Silver Heron (one).
    void addRecords()
    {
        ImageModel *market = image(u"Night Market"_s);
        ImageModel *fox = image(u"Silver Fox"_s);
        ImageModel *heron = image(u"Silver Heron"_s);
        for (int i = 0; i < 3; ++i)
            entry(market, salon(u"PSA Salon %1"_s.arg(i), false, true));
        entry(fox, salon(u"Fox Salon"_s, true, false));
        entry(fox, salon(u"Second Fox Salon"_s, true, false));
        entry(heron, salon(u"Heron Salon"_s, true, false));
        ASSERT_FALSE(context().save());
    }

    // The title of the image whose entry another section was asked to show.
    std::optional<QString> openedEntryImage()
    {
        const std::optional<QString> id = app.navigation.requestedSalonEntryID();
        app.navigation.setSelectedSection(AppSection::images);
        if (!id)
            return std::nullopt;
        for (EntryModel *entry : context().fetchEntries()) {
            if (entry->id() == *id)
                return entry->image() ? std::optional<QString>(entry->image()->title()) : std::nullopt;
        }
        return std::nullopt;
    }

    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QCoreApplication::processEvents();
    }

    NarrowedList imageLibrary()
    {
        app.defaults.setString(u"lastSelectedImageID"_s, QString());
        app.navigation.setSelectedSection(AppSection::images);
        auto view = std::make_shared<ImageLibraryView>(app.services(), DraftFlagBinding::imageDraft(app.navigation));
        view->resize(1400, 800);
        ImageLibraryView *library = view.get();
        return {view,
                library->list(),
                [library](const QString &search) { typeInto(library->searchField(), search); },
                [library] { return library->detail() ? library->detail()->image().title() : QString(); },
                [library](const QModelIndex &index) {
                    return library->listModel()->image(index.row())->title();
                },
                [this, library]() -> std::optional<QString> {
                    auto *rows = library->detail()->history()->findChild<VelorineRecordTableRows *>();
                    rows->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(rows, Qt::Key_Home);
                    QTest::keyClick(rows, Qt::Key_Return);
                    return openedEntryImage();
                }};
    }

    NarrowedList help()
    {
        auto view = std::make_shared<HelpView>();
        view->resize(1000, 700);
        HelpView *helpView = view.get();
        return {view,
                helpView->topicList(),
                [helpView](const QString &search) { typeInto(helpView->searchField()->lineEdit(), search); },
                [helpView] { return helpView->shownTopic() ? rawValue(*helpView->shownTopic()) : QString(); },
                [helpView](const QModelIndex &index) { return helpView->topicList()->item(index.row())->text(); },
                {}};
    }

    NarrowedList leagueTables()
    {
        auto scenes = std::make_unique<SceneStorage>(u"main"_s, app.folder.filePath(u"scenes.ini"_s));
        auto view = std::make_shared<DistinctionsView>(app.services(), std::move(scenes));
        view->resize(1400, 800);
        view->selectWorkspace(DistinctionsWorkspace::leagueTables);
        ImageLeagueTableView *league = view->leagueTable();
        return {view,
                league->ranking(),
                [league](const QString &filter) {
                    for (LeaguePatronageFilter each : allCases<LeaguePatronageFilter>()) {
                        if (rawValue(each) == filter) {
                            QAbstractButton *chip = league->chip(each);
                            chip->setFocus(Qt::TabFocusReason);
                            QTest::keyClick(chip, Qt::Key_Space);
                        }
                    }
                    QCoreApplication::processEvents();
                },
                [league] { return league->isShowingDetailPlaceholder() ? QString() : league->detailTitle(); },
                [league](const QModelIndex &index) {
                    return league->ranking()->rowModel().rows().at(index.row()).title;
                },
                [this, league]() -> std::optional<QString> {
                    QListView *rows = league->history()->list();
                    rows->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(rows, Qt::Key_Home);
                    QTest::keyClick(rows, Qt::Key_Return);
                    return openedEntryImage();
                }};
    }
};

QString currentTitle(const NarrowedList &list)
{
    const QModelIndex current = list.list->currentIndex();
    return current.isValid() ? list.rowTitle(current) : QString();
}

} // namespace

TEST_F(NarrowedListsTest, TheDetailShowsTheCurrentRowOrNothingAndActsOnWhatItShows)
{
    struct Case {
        const char *name;
        std::function<NarrowedList(NarrowedListsTest &)> open;
        QString shownFirst;
        // A narrowing that hides the row shown first and lists these two rows.
        QString hideShown;
        QString first;
        QString second;
        // A narrowing that lists nothing, and what the detail shows then.
        QString nothing;
        QString shownForNothing;
    };
    const QList<Case> cases = {
        {"image library search", &NarrowedListsTest::imageLibrary, u"Night Market"_s, u"silver"_s, u"Silver Fox"_s,
         u"Silver Heron"_s, u"zzz"_s, {}},
        // With no topic selected Help shows its Welcome page, which is a topic of its own.
        {"help search", &NarrowedListsTest::help, u"Welcome"_s, u"x"_s, u"Salons"_s, u"Importing Records"_s,
         u"xyz"_s, u"Welcome"_s},
        {"league tables' patronage filter", &NarrowedListsTest::leagueTables, u"Night Market"_s, u"FIAP"_s,
         u"Silver Fox"_s, u"Silver Heron"_s, u"BPE"_s, {}},
    };
    addRecords();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NarrowedList list = c.open(*this);
        Keyboard::activate(list.window.get());
        ASSERT_EQ(list.shown(), c.shownFirst);

        list.narrow(c.hideShown);
        EXPECT_EQ(list.shown(), c.first) << "the detail follows the first listed row";
        EXPECT_EQ(currentTitle(list), c.first);
        if (list.list->selectionMode() != QAbstractItemView::NoSelection) {
            EXPECT_TRUE(list.list->selectionModel()->isSelected(list.list->currentIndex()));
        }
        if (list.act) {
            EXPECT_EQ(list.act(), c.first) << "the action acts on the record shown";
        }

        list.list->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(currentTitle(list), c.first) << "the focus keeps the current row";
        QTest::keyClick(list.list, Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_EQ(currentTitle(list), c.second) << "Down moves";
        EXPECT_EQ(list.shown(), c.second);
        if (list.act) {
            EXPECT_EQ(list.act(), c.second);
        }

        list.narrow(c.nothing);
        EXPECT_EQ(list.shown(), c.shownForNothing);
        EXPECT_FALSE(list.list->currentIndex().isValid());
        list.list->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(list.list->currentIndex().isValid()) << "no current row appears with the focus";
    }
}

// Help's list may have no selected topic (the Welcome page shows then): the focus arriving by keys
// makes no row current that the page does not show, and the first Down chooses the first row.
TEST_F(NarrowedListsTest, AHelpListWithoutASelectedTopicHasNoCurrentRowUntilAKeyChoosesOne)
{
    HelpView view;
    view.resize(1000, 700);
    Keyboard::activate(&view);
    typeInto(view.searchField()->lineEdit(), u"xyz"_s);
    typeInto(view.searchField()->lineEdit(), u"x"_s);
    ASSERT_FALSE(view.state().selectedTopic());
    HelpSidebarList *list = view.topicList();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(list->currentIndex().isValid());
    EXPECT_EQ(view.shownTopic(), HelpTopic::welcome);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(), u"Salons"_s);
    EXPECT_TRUE(list->currentItem()->isSelected());
    EXPECT_EQ(view.shownTopic(), HelpTopic::salons);
}
