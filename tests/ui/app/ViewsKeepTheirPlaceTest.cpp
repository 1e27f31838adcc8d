/*
 * Checks that the main window's lists and panes keep their scroll positions through section
 * switches, saved store changes and a notes save. The fixture fills the store with 60 salons, 40
 * images and 30 entries for the first image, and saves it. It then builds and shows a 1400 x 760
 * ContentView over that data and pumps events with settle(). Each test scrolls something, makes a
 * change, calls save() and settle() in that order, and compares scroll-bar values and row
 * visibility with what they were before.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "app/ContentView.h"
#include "images/ImageHistoryView.h"
#include "images/ImageLibraryListModel.h"
#include "images/ImageLibraryView.h"
#include "images/ImageRecordDetailView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "salons/SalonsView.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/images/ImageLibraryController.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window's content over a career long enough for every list to scroll: sixty salons,
// forty images, the first image entered at each of thirty salons.
class ViewsKeepTheirPlaceTest : public ::testing::Test
{
protected:
    TestServices app;
    QList<SalonModel *> salons;
    QList<ImageModel *> images;
    std::unique_ptr<ContentView> view;

    ViewsKeepTheirPlaceTest()
    {
        // Names are zero-padded to two digits ("Salon 05"), and closing dates fall a week apart
        // from noon UTC on 2020-01-01, so i = 3 closes on 2020-01-22.
        for (int i = 0; i < 60; ++i)
            salons.append(addSalon(u"Salon %1"_s.arg(i, 2, 10, QLatin1Char('0')),
                                   QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC).addDays(7 * i)));
        for (int i = 0; i < 40; ++i)
            images.append(addImage(u"Image %1"_s.arg(i, 2, 10, QLatin1Char('0'))));
        // Every entry is for images.first(), at salons 0 to 29 in turn, which gives that image a
        // history long enough to scroll in the notes test.
        for (int i = 0; i < 30; ++i) {
            EntryModel::create({.id = TextServices::newUUIDString(),
                                .entryClassValue = u"Open Colour"_s,
                                .statusValue = u"Acceptance"_s,
                                .imageTypeValue = u"PI"_s,
                                .image = images.first(),
                                .salon = salons.at(i)});
        }
        save();
        view = std::make_unique<ContentView>(app.services());
        view->resize(1400, 760);
        view->show();
        settle();
    }

    ModelContext &context() { return app.container->mainContext(); }
    // The test requires save() to return a false value. Because this is a void helper, a failing
    // ASSERT ends only this helper and not the calling test.
    void save() { ASSERT_FALSE(context().save()); }

    SalonModel *addSalon(const QString &name, const QDateTime &closing)
    {
        auto salon = SalonModel::create({.id = TextServices::newUUIDString(), .name = name, .closingDate = closing});
        context().insert(salon);
        return salon.get();
    }

    ImageModel *addImage(const QString &title)
    {
        auto image = ImageModel::create({.id = TextServices::newUUIDString(), .title = title,
                                         .dateAdded = QDateTime::currentDateTimeUtc()});
        context().insert(image);
        return image.get();
    }

    // Deferred deletes are flushed and events processed three times over, so that events posted
    // while earlier ones were handled still run before the test checks anything.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void switchTo(AppSection section)
    {
        app.navigation.setSelectedSection(section);
        settle();
    }

    // Whether the row lies wholly inside the list's viewport.
    static bool rowInView(const QAbstractItemView &list, const QModelIndex &row)
    {
        // visualRect is in viewport coordinates, and contains() on a rectangle needs the whole
        // rectangle inside, so a row that is only partly visible counts as out of view.
        return list.viewport()->rect().contains(list.visualRect(row));
    }
};

TEST_F(ViewsKeepTheirPlaceTest, TheSalonListKeepsItsPlaceAndTheSelectedSalonInViewAcrossSwitchesAndRefreshes)
{
    auto *salonsView = qobject_cast<SalonsView *>(view->currentContent());
    ASSERT_TRUE(salonsView);
    QListWidget *list = salonsView->salonList();
    // Row 40 of 60 lies beyond the first screenful, and the test takes list row 40 to be
    // salons.at(40).
    salonsView->section().select(salons.at(40)->id());
    settle();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The user scrolls a little further, the selected salon still in view.
    bar->setValue(bar->value() + 10);
    const int scrolled = bar->value();
    ASSERT_TRUE(rowInView(*list, list->model()->index(40, 0)));

    // Switching away to images and back must restore both the scroll value and the selected row.
    switchTo(AppSection::images);
    switchTo(AppSection::salons);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_TRUE(rowInView(*list, list->model()->index(40, 0)));

    // A salon added elsewhere refills the list; it stays where it was.
    addSalon(u"Added Later"_s, QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC));
    save();
    settle();
    // The 60 salons plus the one added make 61 rows, which confirms that the list was refilled
    // before the scroll value is compared.
    ASSERT_EQ(list->count(), 61);
    EXPECT_EQ(bar->value(), scrolled);

    // A salon opened from elsewhere comes into view.
    bar->setValue(0);
    // The bar is reset to the top first, so that row 55 can only be in view if the selection
    // itself scrolled to it.
    salonsView->section().select(salons.at(55)->id());
    settle();
    EXPECT_TRUE(rowInView(*list, list->model()->index(55, 0)));
}

TEST_F(ViewsKeepTheirPlaceTest, TheImageListStaysWhereTheUserLeftItThroughRefreshes)
{
    switchTo(AppSection::images);
    auto *library = qobject_cast<ImageLibraryView *>(view->currentContent());
    ASSERT_TRUE(library);
    library->library().setSelectedImageID(images.at(2)->id());
    settle();
    QListView *list = library->list();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int end = bar->value();

    const struct {
        const char *change;
        std::function<void()> make;
        bool listGrows;
    } cases[] = {
        {"an image renamed elsewhere", [this] { images.at(30)->setTitle(u"Image 30 renamed"_s); }, false},
        {"a salon renamed elsewhere", [this] { salons.at(3)->setName(u"Salon 03 renamed"_s); }, false},
        {"an image added elsewhere", [this] { addImage(u"Image 99"_s); }, true},
    };
    // The changes pile up, because each case runs against the store the previous cases left. Only
    // the added image lengthens the list, so after it the maximum grows while the value must stay
    // at the old end.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        save();
        settle();
        // Neither back to the selected image nor short of where the list was.
        EXPECT_EQ(bar->value(), end);
        EXPECT_EQ(library->library().selectedImageID(), images.at(2)->id());
        if (!c.listGrows) {
            EXPECT_EQ(bar->value(), bar->maximum());
        }
    }
}

TEST_F(ViewsKeepTheirPlaceTest, SavingAnImagesNotesLeavesItsHistoryWhereItWasScrolled)
{
    switchTo(AppSection::images);
    auto *library = qobject_cast<ImageLibraryView *>(view->currentContent());
    ASSERT_TRUE(library);
    library->library().setSelectedImageID(images.first()->id());
    settle();
    ImageRecordDetailView *detail = library->detail();
    ASSERT_TRUE(detail);
    // The history's scroll area is found by its object name. It is looked up again after the save
    // because only the detail view is checked to be the same object.
    auto *rows = detail->history()->findChild<QScrollArea *>(u"historyRows"_s);
    ASSERT_TRUE(rows);
    QScrollBar *historyBar = rows->verticalScrollBar();
    ASSERT_GT(historyBar->maximum(), 0);
    historyBar->setValue(historyBar->maximum());
    const int historyScrolled = historyBar->value();
    auto *pane = detail->findChild<QScrollArea *>();
    ASSERT_TRUE(pane);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    const int paneScrolled = pane->verticalScrollBar()->value();

    detail->notesField()->setPlainText(u"Printed on baryta."_s);
    ASSERT_TRUE(detail->saveChanges());
    settle();
    // The save must not replace the detail view itself; otherwise the pane's scroll bar, captured
    // earlier, would belong to a discarded widget.
    ASSERT_EQ(library->detail(), detail);
    rows = detail->history()->findChild<QScrollArea *>(u"historyRows"_s);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->verticalScrollBar()->value(), historyScrolled);
    EXPECT_EQ(pane->verticalScrollBar()->value(), paneScrolled);
}

} // namespace
