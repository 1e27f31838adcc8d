/*
 * Checks that every image list in the distinctions view keeps its scroll position and current row
 * when the view rebuilds it, either after a saved record change or after a write to a setting the
 * figures read. SetUp restores a generated career of 1500 entries over 60 images, enough for each
 * list to scroll. listCases pairs a way of showing each list with a getter that looks the list up
 * afresh, because a refresh may replace the widget. The test therefore fetches the list again
 * after every click, scroll and refresh, and settle runs enough event turns for the rebuilt
 * widgets to appear.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/league/ImageLeagueTableView.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "models/ImageModel.h"
#include "platform/SceneStorage.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/distinctions/browsers/RecordsBrowserMember.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Four turns of delivering deferred deletions and then other pending events. Widgets replaced by a
// refresh are destroyed this way, and work posted by the events that run also gets to run before
// any check.
void settle()
{
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// An image list of the Distinctions section: how it is brought on screen, and the list as the
// section shows it now (a refresh may have rebuilt it).
struct ListCase {
    QString name;
    std::function<void(DistinctionsView &)> show;
    std::function<ImageRowListView *(DistinctionsView &)> list;
};

// Gives null at whichever step is missing: no progress column, a card that is not the FIAP card,
// or no review on it. This lets the case getters return null as well.
FIAPEmbeddedRecordsReview *fiapReview(DistinctionsView &view)
{
    auto *card =
        view.progressColumn() ? qobject_cast<FIAPProgressCardView *>(view.progressColumn()->card()) : nullptr;
    return card ? card->recordsReview() : nullptr;
}

// Every list of images the section refreshes: the league's ranking, the records browser of each
// federation card that has one, and the FIAP card's Eligible and Excluded lists.
QList<ListCase> listCases()
{
    QList<ListCase> cases;
    cases.append({u"league ranking"_s,
                  [](DistinctionsView &view) { view.selectWorkspace(DistinctionsWorkspace::leagueTables); },
                  [](DistinctionsView &view) { return view.leagueTable()->ranking(); }});
    // Each federation whose card has a records browser; the browser's kind supplies the case
    // title, and the section is what must be selected to show it.
    const QList<std::pair<RecordsBrowserKind, DistinctionsSection>> browsers{
        {RecordsBrowserKind::psa, DistinctionsSection::psa},
        {RecordsBrowserKind::gpu, DistinctionsSection::gpu},
        {RecordsBrowserKind::iaap, DistinctionsSection::iaap},
        {RecordsBrowserKind::ukicpg, DistinctionsSection::ukicpg},
        {RecordsBrowserKind::bpe, DistinctionsSection::bpe}};
    for (const auto &[kind, section] : browsers) {
        cases.append({recordsBrowserMember(kind).title,
                      [section](DistinctionsView &view) {
                          view.selectWorkspace(DistinctionsWorkspace::progress);
                          view.selectSection(section);
                      },
                      [](DistinctionsView &view) -> ImageRowListView * {
                          // findChild searches the whole tree under the current card and gives
                          // null when that card holds no browser.
                          auto *browser = view.progressColumn()->card()->findChild<RecordsBrowser *>();
                          return browser ? browser->imageList() : nullptr;
                      }});
    }
    for (const FIAPEmbeddedReviewTab tab :
         {FIAPEmbeddedReviewTab::eligible, FIAPEmbeddedReviewTab::excluded}) {
        cases.append({tab == FIAPEmbeddedReviewTab::eligible ? u"FIAP Eligible"_s : u"FIAP Excluded"_s,
                      [tab](DistinctionsView &view) {
                          view.selectWorkspace(DistinctionsWorkspace::progress);
                          view.selectSection(DistinctionsSection::fiap);
                          // Settles before looking for the review, so the newly shown FIAP card
                          // can be found and its tab selected.
                          settle();
                          if (FIAPEmbeddedRecordsReview *review = fiapReview(view))
                              review->selectTab(tab);
                      },
                      [tab](DistinctionsView &view) -> ImageRowListView * {
                          FIAPEmbeddedRecordsReview *review = fiapReview(view);
                          if (!review)
                              return nullptr;
                          return tab == FIAPEmbeddedReviewTab::eligible ? review->eligibleList()
                                                                        : review->excludedList();
                      }});
    }
    return cases;
}

class ImageListsKeepTheirPlaceTest : public ::testing::Test
{
protected:
    TestServices app;
    std::unique_ptr<DistinctionsView> view;

    void SetUp() override
    {
        // restore returns a falsy value on success. The fixed seed makes the generated career the
        // same on every run.
        ASSERT_FALSE(SalonDatabaseBackupManager::restore(
            CareerGenerator::generate({.entries = 1500, .images = 60, .seed = 11}),
            app.container->mainContext()));
        view = std::make_unique<DistinctionsView>(
            app.services(), std::make_unique<SceneStorage>(u"main"_s, app.folder.filePath(u"scenes.ini"_s)));
        view->resize(1400, 800);
        view->show();
        settle();
    }
};

// Whichever list is shown, a change to the records or a write of the settings the figures read
// rebuilds it, and it comes back where the user left it (the middle, or its very end), with the
// row the user chose still the current one the keyboard goes on from, though out of view.
TEST_F(ImageListsKeepTheirPlaceTest, EveryImageListKeepsItsPlaceThroughRecordChangesAndSettingsWrites)
{
    int changes = 0;
    // Two kinds of refresh. changes gives each call a new value, so a rename always alters the
    // title, and the setting alternates: odd counts write EFIAP and even counts write AFIAP.
    const struct {
        const char *name;
        std::function<void()> make;
    } refreshes[] = {
        {"a record saved",
         [this, &changes] {
             ModelContext &context = app.container->mainContext();
             // Renames the last fetched image and saves, which is the record change the lists must
             // survive.
             ImageModel *image = context.fetchImages().last();
             image->setTitle(u"Renamed %1"_s.arg(++changes));
             ASSERT_FALSE(context.save());
         }},
        {"a setting the figures read written",
         [this, &changes] {
             app.defaults.setString(PhotographerSettings::firstFIAPApplicationTarget.name(),
                                    ++changes % 2 ? u"EFIAP"_s : u"AFIAP"_s);
         }},
    };
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.name.toStdString());
        c.show(*view);
        settle();
        ImageRowListView *list = c.list(*view);
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->isVisible());
        QScrollBar *bar = list->verticalScrollBar();
        // A maximum above 2 keeps the middle position, maximum / 2 + 1, apart from both ends: a
        // maximum of 3 gives 2, while a maximum of 2 would give 2, the end itself.
        ASSERT_GT(bar->maximum(), 2) << "the list needs rows enough to scroll";
        // The user chooses the second row, then scrolls it out of view.
        const QModelIndex chosen = list->model()->index(1, 0);
        // Clicking the second row makes it the current and highlighted one.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(chosen).center());
        settle();
        list = c.list(*view);
        ASSERT_TRUE(list);
        // The chosen row is kept by its image ID, because after a rebuild the same image may sit
        // in another row.
        const QString chosenID = list->model()->index(1, 0).data(ImageRowListModel::IDRole).toString();
        ASSERT_TRUE(list->rowModel().isHighlighted(1));
        for (const bool toTheEnd : {false, true}) {
            for (const auto &refresh : refreshes) {
                SCOPED_TRACE(std::string(toTheEnd ? "at the end, " : "in the middle, ") + refresh.name);
                list = c.list(*view);
                ASSERT_TRUE(list);
                bar = list->verticalScrollBar();
                // The middle position is maximum / 2 + 1; for a maximum of 80 it is 41.
                bar->setValue(toTheEnd ? bar->maximum() : bar->maximum() / 2 + 1);
                const int scrolled = bar->value();
                refresh.make();
                settle();
                list = c.list(*view);
                ASSERT_TRUE(list);
                // The scroll value read before the refresh must come back; when scrolled to the
                // end, it must also still be the maximum.
                EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
                if (toTheEnd) {
                    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
                }
                // The current row is still the chosen image even though it has been scrolled out
                // of view.
                EXPECT_EQ(list->currentIndex().data(ImageRowListModel::IDRole).toString(), chosenID);
            }
        }
    }
}

} // namespace
