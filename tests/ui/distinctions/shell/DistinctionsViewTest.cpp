/*
 * Tests the distinctions window. DistinctionsView is built over a fresh model store and a scenes
 * file, and holds a sidebar, a progress column, an inspector and a league table. The fixture opens
 * the store in SetUp, adds salons, images and entries through the main context, and makes views
 * that read those records and save their choices to scenes.ini, so a later view in the same test
 * sees what an earlier one stored. Tests drive the view through its selectors and navigation
 * requests, present and dismiss its sheets, click and type through its lists, and pump events
 * wherever layout or queued calls must settle first.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "distinctions/shared/BadgeImages.h"
#include "distinctions/shared/DashboardCard.h"
#include "distinctions/shell/DistinctionsInspector.h"
#include "distinctions/shell/DistinctionsSidebar.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/shell/FederationRowButton.h"
#include "distinctions/gpu/GPUCrownApplicationReviewSheet.h"
#include "distinctions/browsers/HistoryTable.h"
#include "distinctions/league/ImageLeagueTableView.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/shared/MetricBadge.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/ProgressColumn.h"
#include "distinctions/psa/PSAStarApplicationReviewSheet.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/SceneStorage.h"
#include "platform/TextStyle.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "support/TestSupport.h"
#include "ui/KeyboardSupport.h"
#include "ui/UiTestSupport.h"

namespace {

// Noon in UTC keeps the calendar day unchanged when shown in a local zone less than twelve hours
// away.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), Qt::UTC);
}

class DistinctionsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creates a new store file in the test folder. A null container stops the test before any
        // view uses it.
        container = ModelContainer::open(app.folder.filePath(QStringLiteral("VelorineV2.store")), nullptr);
        ASSERT_TRUE(container);
    }

    AppServices services()
    {
        AppServices result = app.services();
        // Replaces the container in the app's services so that views read the store this fixture
        // fills.
        result.container = container.get();
        return result;
    }

    std::unique_ptr<DistinctionsView> makeView()
    {
        // Scenes go to scenes.ini in the test folder, so a view made later in the same test
        // restores the choices of an earlier one.
        auto view = std::make_unique<DistinctionsView>(
            services(), std::make_unique<SceneStorage>(QStringLiteral("main"), app.folder.filePath(QStringLiteral("scenes.ini"))));
        // At 1400 wide the sidebar, the column and the inspector all fit. The tab-order test
        // treats the right 250 pixels as the inspector.
        view->resize(1400, 800);
        return view;
    }

    SalonModel *salon(SalonModel::Fields fields)
    {
        // Returns a raw pointer after the insert, relying on the context to keep the record alive.
        auto record = SalonModel::create(std::move(fields));
        container->mainContext().insert(record);
        return record.get();
    }

    ImageModel *image(const QString &id, const QString &title)
    {
        auto record = ImageModel::create({.id = id, .title = title});
        container->mainContext().insert(record);
        return record.get();
    }

    EntryModel *entry(const QString &id, ImageModel *image, SalonModel *salon, const QString &status = QStringLiteral("Acceptance"))
    {
        // Every entry is a PI Open Colour entry. The status, Acceptance by default, decides
        // whether it counts.
        auto record = EntryModel::create({.id = id,
                                          .entryClassValue = QStringLiteral("Open Colour"),
                                          .statusValue = status,
                                          .imageTypeValue = QStringLiteral("PI"),
                                          .image = image,
                                          .salon = salon});
        container->mainContext().insert(record);
        return record.get();
    }

    // Two GPU-qualifying images at International salons, one at a FIAP salon without a country.
    void addCareer()
    {
        // S1 carries FIAP and GPU patronage, a FIAP reference and the International type.
        SalonModel *international = salon({.id = QStringLiteral("S1"), .name = QStringLiteral("Bristol Salon"),
                                           .countryValue = QStringLiteral("England"), .closingDate = day(2025, 3, 3),
                                           .hasFIAPPatronage = true, .fiapReference = QStringLiteral("2025/118"),
                                           .iaapTypeValue = QStringLiteral("International"), .hasGPUPatronage = true});
        SalonModel *older = salon({.id = QStringLiteral("S2"), .name = QStringLiteral("Older Salon"),
                                   .countryValue = QStringLiteral("Wales"), .closingDate = day(2024, 3, 3),
                                   .iaapTypeValue = QStringLiteral("International")});
        ImageModel *zebra = image(QStringLiteral("zebra"), QStringLiteral("Zebra"));
        // apple ends up with two entries, one at each salon, and zebra with one. The tests below
        // expect apple to be chosen first.
        ImageModel *apple = image(QStringLiteral("apple"), QStringLiteral("apple"));
        // This gives three entries in two countries: E1 and E2 in England, and E3 in Wales.
        entry(QStringLiteral("E1"), zebra, international);
        entry(QStringLiteral("E2"), apple, international, QStringLiteral("FIAP Gold Medal"));
        entry(QStringLiteral("E3"), apple, older);
        // The test goes on only when save returns nothing that tests true.
        ASSERT_FALSE(container->mainContext().save());
    }

    TestServices app;
    std::unique_ptr<ModelContainer> container;
};

} // namespace

TEST_F(DistinctionsViewTest, ANewWindowShowsFIAPInProgressAndTheChoicesSurviveARestart)
{
    {
        // This view is destroyed at the end of the block, before the second one is made, so
        // whatever restored shows came from the stored scenes.
        auto view = makeView();
        EXPECT_EQ(view->choices().selectedSection(), DistinctionsSection::fiap);
        EXPECT_FALSE(view->isShowingLeagueTables());
        EXPECT_EQ(view->sidebar()->headerText(), QStringLiteral("Distinctions"));
        view->selectSection(DistinctionsSection::gpu);
        view->selectWorkspace(DistinctionsWorkspace::leagueTables);
        // Choosing a section in the view is mirrored in the app-wide navigation.
        EXPECT_EQ(app.navigation.currentDistinctionSection(), AppDistinctionSection::gpu);
    }
    auto restored = makeView();
    // GPU is the raw value stored for the gpu section.
    EXPECT_EQ(restored->choices().selectedSectionRawValue, QStringLiteral("GPU"));
    EXPECT_TRUE(restored->isShowingLeagueTables());
}

TEST_F(DistinctionsViewTest, AMenuRequestInLeagueTablesShowsProgressAndTheRowsAreDisabledThere)
{
    auto view = makeView();
    view->selectSection(DistinctionsSection::bpe);
    view->selectWorkspace(DistinctionsWorkspace::leagueTables);
    EXPECT_EQ(view->sidebar()->headerText(), QStringLiteral("League Tables"));
    FederationRowButton *bpe = view->sidebar()->row(DistinctionsSection::bpe);
    // In league tables the federation rows are disabled, yet the chosen row still shows as chosen.
    EXPECT_FALSE(bpe->isEnabled());
    EXPECT_TRUE(bpe->isChosen());
    // A selection made while the rows are disabled is ignored, so the stored section stays BPE.
    view->selectSection(DistinctionsSection::psa);
    EXPECT_EQ(view->choices().selectedSectionRawValue, QStringLiteral("BPE"));

    // A navigation request leaves league tables, selects the section and consumes the request, so
    // both requested fields end up empty.
    app.navigation.openDistinction(AppDistinctionSection::psa);
    EXPECT_FALSE(view->isShowingLeagueTables());
    EXPECT_EQ(view->choices().selectedSection(), DistinctionsSection::psa);
    EXPECT_FALSE(app.navigation.requestedDistinctionSection());
    EXPECT_FALSE(app.navigation.requestedDistinctionsWorkspace());
    EXPECT_TRUE(view->sidebar()->row(DistinctionsSection::psa)->isEnabled());
}

TEST_F(DistinctionsViewTest, ThePSAReviewIsPresentedFromTheHeaderAction)
{
    auto view = makeView();
    view->show();
    view->selectSection(DistinctionsSection::psa);
    QToolButton *review = view->progressColumn()->header()->actionButton();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->toolTip(), QStringLiteral("Review PSA Star Application"));
    // The click records a review for the section's default path and presents its sheet.
    review->click();
    ASSERT_TRUE(view->psaApplicationReview());
    EXPECT_EQ(view->psaApplicationReview()->initialPath, PSAStarPath::pidColour);
    auto *sheet = qobject_cast<PSAStarApplicationReviewSheet *>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pathPicker()->currentText(), QStringLiteral("PID Colour"));
    // Cancel closes the sheet and clears the view's review.
    sheet->cancelButton()->click();
    EXPECT_FALSE(view->psaApplicationReview());
}

TEST_F(DistinctionsViewTest, TheFIAPWorkflowKeepsTheNewestPresentationAndCancelClosesItsStack)
{
    auto view = makeView();
    view->show();
    FIAPApplicationPreflightPresentation first;
    FIAPApplicationPreflightPresentation second;
    view->presentFIAPPreflight(first);
    // The second presentation replaces the first, and the view then holds the second one's id.
    view->presentFIAPPreflight(second);
    ASSERT_TRUE(view->fiapApplicationPreflight());
    EXPECT_EQ(view->fiapApplicationPreflight()->id, second.id);
    // Events are pumped so the sheet is actually presented before it is fetched.
    QCoreApplication::processEvents();
    // A dialog stacked on the preflight closes with the workflow.
    QDialog *preflight = view->presentedSheet();
    ASSERT_NE(preflight, nullptr);
    // The dialog is parented to the preflight, so cancelling the workflow is expected to close it
    // as well.
    auto *stacked = new QDialog(preflight);
    stacked->open();
    view->cancelFIAPWorkflow();
    EXPECT_FALSE(view->fiapApplicationPreflight());
    EXPECT_FALSE(stacked->isVisible());
    EXPECT_FALSE(preflight->isVisible());
}

TEST_F(DistinctionsViewTest, GPUGenerationRunsAfterTheReviewSheetHasClosed)
{
    auto view = makeView();
    view->show();
    QStringList order;
    // The action records whether the review is still held at the moment it runs.
    view->presentGPUReview(GPUCrownApplicationReviewSnapshot{}, [&] {
        order << (view->gpuApplicationReview() ? QStringLiteral("action with sheet") : QStringLiteral("action after sheet"));
    });
    auto *sheet = qobject_cast<GPUCrownApplicationReviewSheet *>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    sheet->generateButton()->click();
    // This is pushed right after the click, so an action run inside the click would appear before
    // it.
    order << QStringLiteral("clicked");
    EXPECT_FALSE(view->gpuApplicationReview());
    // The action is queued and runs only here, after the sheet has been dismissed.
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{QStringLiteral("clicked"), QStringLiteral("action after sheet")}));
}

TEST_F(DistinctionsViewTest, TheQueuedWorkbookActionDoesNotRunOnADestroyedView)
{
    bool ran = false;
    {
        auto view = makeView();
        view->presentGPUReview(GPUCrownApplicationReviewSnapshot{}, [&] { ran = true; });
        // This queues the action, and the view is then destroyed at the end of the block before
        // any event is processed.
        view->generateGPUWorkbook(*view->gpuApplicationReview());
    }
    // The queued call goes with its view, so the flag stays false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(DistinctionsProgressColumn, FixedCardsFollowTheVisibleHeightAndTheColumnIsCentred)
{
    struct Case {
        DistinctionsSection section;
        int height;
        int card;
    };
    // The card height depends on the section and the visible height. A visible height of 500 gives
    // 650 in each case listed, while at 1000 GPU gets 956 and PSA 870. With the 44 added, 650 + 44
    // = 694 > 500, so the column scrolls. For 956 + 44 = 1000, which is not above 1000, it does
    // not.
    for (const Case &c : {Case{DistinctionsSection::fiap, 500, 650}, Case{DistinctionsSection::gpu, 500, 650},
                          Case{DistinctionsSection::gpu, 1000, 956}, Case{DistinctionsSection::psa, 1000, 870},
                          Case{DistinctionsSection::psa, 500, 650}}) {
        SCOPED_TRACE(rawValue(c.section).toStdString() + " " + std::to_string(c.height));
        // A column with no header and a plain body widget.
        ProgressColumn column(c.section, nullptr, new QWidget);
        column.resize(2000, c.height);
        column.show();
        // Two passes let the layout settle after show before any size is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(column.viewport()->height(), c.height);
        EXPECT_EQ(column.card()->height(), c.card);
        // The column is 1280 wide whatever the viewport.
        EXPECT_EQ(column.column()->width(), 1280);
        const int left = column.column()->mapTo(column.viewport(), QPoint(0, 0)).x();
        // The column is centred to within a pixel of rounding, for example at 360 if the viewport
        // were the full 2000 wide.
        EXPECT_NEAR(left, (column.viewport()->width() - 1280) / 2, 1);
        // A card taller than the visible height makes the column scroll.
        EXPECT_EQ(column.verticalScrollBar()->maximum() > 0, c.card + 44 > c.height);
    }
    // For ukicpg the column fills the viewport instead: the body is as high as the visible area
    // and nothing scrolls.
    ProgressColumn filling(DistinctionsSection::ukicpg, new PatronProgressHeader(QStringLiteral("T"), QStringLiteral("S")),
                           new QWidget);
    filling.resize(900, 500);
    filling.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(filling.widget()->height(), 500);
    EXPECT_EQ(filling.verticalScrollBar()->maximum(), 0);
}

TEST_F(DistinctionsViewTest, InspectorAndSidebarShowTheSharedSummary)
{
    addCareer();
    auto view = makeView();
    // Three entries in England and Wales, all of them accepted or medalled, give a 100.0% success
    // rate.
    EXPECT_EQ(view->inspector()->metricText(QStringLiteral("Entries")), QStringLiteral("3"));
    EXPECT_EQ(view->inspector()->metricText(QStringLiteral("Countries")), QStringLiteral("2"));
    EXPECT_EQ(view->inspector()->successRateText(), QStringLiteral("100.0%"));
    EXPECT_EQ(view->inspector()->honourText(QStringLiteral("PSA")), QStringLiteral("No Stars yet"));
    EXPECT_EQ(view->sidebar()->row(DistinctionsSection::gpu)->figureLine(), QStringLiteral("11 pts"));

    // A new record reaches the figures through the store's change signal.
    entry(QStringLiteral("E4"), nullptr, nullptr, QStringLiteral("Rejected"));
    ASSERT_FALSE(container->mainContext().save());
    // Judged counts the rejected entry too: the three earlier entries plus E4 give 4.
    EXPECT_EQ(view->inspector()->metricText(QStringLiteral("Judged")), QStringLiteral("4"));
}

TEST_F(DistinctionsViewTest, TheViewSwitchKeepsTheIdleButtonReadableAfterEverySwitch)
{
    auto view = makeView();
    view->show();
    // Captured before any switch, as the reference colours for the idle button.
    const QPalette application = QApplication::palette();
    // Back and forth twice: each switch restyles both buttons from the look of the last one.
    for (DistinctionsWorkspace chosen :
         {DistinctionsWorkspace::leagueTables, DistinctionsWorkspace::progress, DistinctionsWorkspace::leagueTables,
          DistinctionsWorkspace::progress}) {
        view->selectWorkspace(chosen);
        for (DistinctionsWorkspace workspace : allCases<DistinctionsWorkspace>()) {
            QToolButton *button = view->sidebar()->workspaceButton(workspace);
            // Polishing puts the style's colours into the palette before they are read.
            button->ensurePolished();
            const QColor text = button->palette().color(QPalette::ButtonText);
            SCOPED_TRACE(rawValue(workspace).toStdString() + " after choosing " + rawValue(chosen).toStdString());
            // The chosen button has white text. The other one takes the application's window text
            // and must reach the minimum contrast against the window colour.
            if (workspace == chosen) {
                EXPECT_EQ(text, QColor(Qt::white));
            } else {
                EXPECT_EQ(text, application.color(QPalette::WindowText));
                EXPECT_GE(TextStyles::contrastRatio(text, application.color(QPalette::Window)),
                          TextStyles::minimumTextContrast);
            }
        }
    }
}

TEST_F(DistinctionsViewTest, TheLeagueTableWithoutMatchesClearsTheSelection)
{
    addCareer();
    auto view = makeView();
    view->show();
    view->selectWorkspace(DistinctionsWorkspace::leagueTables);
    ImageLeagueTableView *league = view->leagueTable();
    QCoreApplication::processEvents();
    // apple is chosen first, and its two entries give the subtitle.
    EXPECT_EQ(league->storedSelection(), QStringLiteral("apple"));
    EXPECT_EQ(league->detailSubtitle(), QStringLiteral("2 salon entries"));

    // No salon in the records has BPE patronage, so this filter empties both panes and drops the
    // stored image.
    league->chip(LeaguePatronageFilter::bpe)->click();
    EXPECT_TRUE(league->isShowingRankingPlaceholder());
    EXPECT_TRUE(league->isShowingDetailPlaceholder());
    EXPECT_EQ(league->countsLine(), QStringLiteral("0 images"));
    EXPECT_EQ(league->storedSelection(), std::nullopt);

    // Back under FIAP, with no selection left, apple is chosen again.
    league->chip(LeaguePatronageFilter::fiap)->click();
    EXPECT_EQ(league->storedSelection(), QStringLiteral("apple"));
    // Go to image requests apple and switches the app to the images section.
    league->goToImageButton()->click();
    EXPECT_EQ(app.navigation.requestedImageID(), QStringLiteral("apple"));
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
}

// Only a change of the stored filter lets go of the chosen image: the chip of the filter already
// in force keeps it.
TEST_F(DistinctionsViewTest, TheLeagueChipOfTheFilterInForceKeepsTheSelection)
{
    addCareer();
    struct Case {
        const char *name;
        LeaguePatronageFilter inForce;
        LeaguePatronageFilter clicked;
        QString selected;
    };
    // All then All and FIAP then FIAP keep zebra. All then FIAP changes the filter, which falls
    // back to apple.
    const QList<Case> cases = {
        {"All, then All", LeaguePatronageFilter::all, LeaguePatronageFilter::all, QStringLiteral("zebra")},
        {"FIAP, then FIAP", LeaguePatronageFilter::fiap, LeaguePatronageFilter::fiap,
         QStringLiteral("zebra")},
        {"All, then FIAP", LeaguePatronageFilter::all, LeaguePatronageFilter::fiap, QStringLiteral("apple")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView();
        view->show();
        view->selectWorkspace(DistinctionsWorkspace::leagueTables);
        ImageLeagueTableView *league = view->leagueTable();
        QCoreApplication::processEvents();
        league->chip(c.inForce)->click();
        // Emitting rowClicked acts as a click on zebra's ranking row.
        Q_EMIT league->ranking()->rowClicked(QStringLiteral("zebra"));
        ASSERT_EQ(league->storedSelection(), QStringLiteral("zebra"));
        league->chip(c.clicked)->click();
        EXPECT_EQ(league->storedSelection(), c.selected);
        // The clicked chip stays checked even when it was already the one in force.
        EXPECT_TRUE(league->chip(c.clicked)->isChecked());
    }
}

TEST_F(DistinctionsViewTest, ABrowserHighlightsOnlyTheStoredSelectionAndOpensSalons)
{
    addCareer();
    auto view = makeView();
    view->show();
    view->selectSection(DistinctionsSection::gpu);
    QCoreApplication::processEvents();
    auto *browser = view->progressColumn()->card()->findChild<RecordsBrowser *>();
    ASSERT_NE(browser, nullptr);
    // Two images and three qualifying results, taken from S1 and S2.
    EXPECT_EQ(browser->headerCaption(), QStringLiteral("2 images · 3 qualifying results"));
    EXPECT_EQ(browser->historyTitle(), QStringLiteral("apple"));
    ImageRowListModel &rows = browser->imageList()->rowModel();
    EXPECT_FALSE(rows.isHighlighted(0));
    EXPECT_FALSE(rows.isHighlighted(1));
    // apple's history has two rows, and only the first has a divider.
    EXPECT_TRUE(browser->history()->rowHasDivider(0));
    EXPECT_FALSE(browser->history()->rowHasDivider(1));

    // A click on the second row highlights and stores it.
    ImageRowListView *list = browser->imageList();
    // A real mouse click at the centre of row 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_TRUE(rows.isHighlighted(1));
    // The choice is stored under the GPU key in the scenes, and the history switches to Zebra.
    EXPECT_EQ(view->scenes().optionalString(QStringLiteral("distinctions.gpu.selectedImageID")), QStringLiteral("zebra"));
    EXPECT_EQ(browser->historyTitle(), QStringLiteral("Zebra"));

    QListView *history = browser->history()->list();
    // A double-click on zebra's only history row asks navigation to open E1 in S1.
    QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, history->visualRect(history->model()->index(0, 0)).center());
    EXPECT_EQ(app.navigation.requestedSalonID(), QStringLiteral("S1"));
    EXPECT_EQ(app.navigation.requestedSalonEntryID(), QStringLiteral("E1"));
}

TEST_F(DistinctionsViewTest, TheFIAPReviewShowsChooseAnImageForAStaleSelectionUntilATabChange)
{
    addCareer();
    auto view = makeView();
    // gone names no image, so the stored selection is stale.
    view->scenes().setOptionalString(QStringLiteral("distinctions.fiap.selectedEligibleImageID"), QStringLiteral("gone"));
    // Switching away and back builds the FIAP card with the stale id in place.
    view->selectSection(DistinctionsSection::gpu);
    view->selectSection(DistinctionsSection::fiap);
    auto *review = view->progressColumn()->card()->findChild<FIAPEmbeddedRecordsReview *>();
    ASSERT_NE(review, nullptr);
    // Both images count as eligible.
    EXPECT_EQ(review->tabLabel(FIAPEmbeddedReviewTab::eligible), QStringLiteral("Eligible (2)"));
    EXPECT_TRUE(review->isShowingChooseImage(FIAPEmbeddedReviewTab::eligible));
    // Moving to another tab and back replaces the stale id with the first eligible image, apple,
    // and stores it.
    review->selectTab(FIAPEmbeddedReviewTab::validation);
    review->selectTab(FIAPEmbeddedReviewTab::eligible);
    EXPECT_FALSE(review->isShowingChooseImage(FIAPEmbeddedReviewTab::eligible));
    EXPECT_EQ(view->scenes().optionalString(QStringLiteral("distinctions.fiap.selectedEligibleImageID")), QStringLiteral("apple"));

    // "Show in Salon" on an eligible history row opens that entry in its salon.
    ASSERT_NE(review->eligibleHistory(), nullptr);
    ASSERT_GE(review->eligibleHistory()->rowCount(), 1);
    // Emits the row's context action for row 0, as choosing Show in Salon would.
    Q_EMIT review->eligibleHistory()->rowContextActionTriggered(0);
    EXPECT_TRUE(app.navigation.requestedSalonID().has_value());
    EXPECT_TRUE(app.navigation.requestedSalonEntryID().has_value());
}

TEST_F(DistinctionsViewTest, TheFIAPCardKeepsItsTabScrollAndSelectionThroughSettingsAndRecordChanges)
{
    addCareer();
    // Thirty results without a FIAP reference: one validation warning each, enough to scroll.
    SalonModel *unreferenced = salon({.id = QStringLiteral("S3"), .name = QStringLiteral("Unreferenced Salon"),
                                      .countryValue = QStringLiteral("France"), .closingDate = day(2025, 6, 6),
                                      .hasFIAPPatronage = true});
    // Each result gets its own image, u0 to u29, and its own entry, U0 to U29.
    for (int i = 0; i < 30; ++i)
        entry(QStringLiteral("U%1").arg(i), image(QStringLiteral("u%1").arg(i), QStringLiteral("Untitled %1").arg(i)),
              unreferenced);
    ASSERT_FALSE(container->mainContext().save());
    auto view = makeView();
    // At 650 high the card is taller than the view, so the column scrolls.
    view->resize(1400, 650);
    view->show();
    QCoreApplication::processEvents();
    const auto review = [&view] { return view->progressColumn()->card()->findChild<FIAPEmbeddedRecordsReview *>(); };
    ASSERT_NE(review(), nullptr);
    ImageRowListView *eligible = review()->eligibleList();
    // Clicking row 1 of the eligible list stores a selection to check later.
    QTest::mouseClick(eligible->viewport(), Qt::LeftButton, {}, eligible->visualRect(eligible->model()->index(1, 0)).center());
    const std::optional<QString> chosen =
        view->scenes().optionalString(QStringLiteral("distinctions.fiap.selectedEligibleImageID"));
    ASSERT_TRUE(chosen.has_value());
    review()->selectTab(FIAPEmbeddedReviewTab::validation);
    // Several passes let the validation tab lay out so that its scroll ranges are known.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QScrollBar *column = view->progressColumn()->verticalScrollBar();
    // Both the column and the message list must scroll before their positions can be tested.
    ASSERT_GT(column->maximum(), 20);
    column->setValue(column->maximum() - 10);
    QScrollBar *messages = review()->validationTable()->list()->verticalScrollBar();
    ASSERT_GT(messages->maximum(), 3);
    messages->setValue(messages->maximum() / 2);
    // These positions, taken after both setValue calls, are what each later check compares
    // against.
    const int columnValue = column->value();
    const int messagesValue = messages->value();

    const auto settle = [] {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    };
    // review() is looked up again on each call, because after a change the card can be a new
    // widget.
    const auto expectKept = [&](const char *after) {
        SCOPED_TRACE(after);
        settle();
        FIAPEmbeddedRecordsReview *shown = review();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->selectedTab(), FIAPEmbeddedReviewTab::validation);
        EXPECT_TRUE(shown->validationTable()->isVisible());
        EXPECT_EQ(view->progressColumn()->verticalScrollBar()->value(), columnValue);
        EXPECT_EQ(shown->validationTable()->list()->verticalScrollBar()->value(), messagesValue);
        EXPECT_EQ(view->scenes().optionalString(QStringLiteral("distinctions.fiap.selectedEligibleImageID")), chosen);
        EXPECT_TRUE(shown->eligibleList()->rowModel().isHighlighted(1));
    };

    // "Record FIAP Award…" saves the settings the card reads: the card is rebuilt with the figures.
    auto *card = qobject_cast<FIAPProgressCardView *>(view->progressColumn()->card());
    ASSERT_NE(card, nullptr);
    card->awardButton()->click();
    FIAPAwardDetailsEditor *editor = card->awardEditor();
    ASSERT_NE(editor, nullptr);
    // activated(2) picks the third level as a user would, and save then writes the settings.
    Q_EMIT editor->awardedPicker()->activated(2);
    editor->saveButton()->click();
    // A new card object shows that the card was rebuilt rather than updated in place.
    EXPECT_NE(view->progressColumn()->card(), card);
    expectKept("after saving an award");

    // Another window changes a record.
    ImageModel *zebra = container->mainContext().fetchImages().front();
    // A title change saved through the main context fires the store's change signal the view
    // listens to.
    zebra->setTitle(zebra->title() + QStringLiteral(" Renamed"));
    ASSERT_FALSE(container->mainContext().save());
    expectKept("after a record changed");

    // Scrolling by the user after a refresh is the user's: it is not undone later.
    review()->validationTable()->list()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // Settling after the user's own scroll must not restore the stored position.
    settle();
    EXPECT_EQ(review()->validationTable()->list()->verticalScrollBar()->value(), 0);
}

TEST(DistinctionsSharedWidgets, DashboardCardAndMetricBadge)
{
    auto *tall = new QWidget;
    tall->setMinimumHeight(600);
    // A fixed height of 285 wins over the content's 600 minimum.
    DashboardCard fixed(QStringLiteral("FIAP"), QStringLiteral("globe"), 285, std::nullopt, {}, tall);
    fixed.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixed.height(), 285);
    // An action title without a handler gives no button, and with a handler as well it gives one.
    DashboardCard titleOnly(QStringLiteral("PSA"), QStringLiteral("star"), std::nullopt, QStringLiteral("Go"), {}, nullptr);
    EXPECT_EQ(titleOnly.actionButton(), nullptr);
    DashboardCard both(QStringLiteral("PSA"), QStringLiteral("star"), std::nullopt, QStringLiteral("Go"), [] {}, nullptr);
    EXPECT_NE(both.actionButton(), nullptr);
    // Badge text is the number as given, with no grouping and negatives kept.
    EXPECT_EQ(MetricBadge(1000).text(), QStringLiteral("1000"));
    EXPECT_EQ(MetricBadge(-3).text(), QStringLiteral("-3"));
    // With std::nullopt as the fourth option the header shows no action button, even though a
    // handler is given.
    PatronProgressHeader noTint(QStringLiteral("T"), QStringLiteral("S"),
                                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("star"), std::nullopt, [] {}});
    EXPECT_EQ(noTint.actionButton(), nullptr);
}

TEST(DistinctionsSharedWidgets, BadgeImagesLoadByTheNamesTheCardsUse)
{
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("GPUCR%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("UKICPG%1").arg(i);
    for (const char *level : {"Novice", "Junior", "Pioneer", "Artist", "Virtuoso", "Titan", "Champion", "Excellence",
                              "Supreme", "Master", "GrandMaster", "Doyen"})
        names << QStringLiteral("IAAP") + QString::fromLatin1(level);
    // Every badge name the cards use must resolve to an image.
    for (const QString &name : names)
        EXPECT_TRUE(BadgeImages::exists(name)) << name.toStdString();
    // Tinted red at full strength, the centre pixel is pure red and the corner stays transparent.
    const QImage tinted = BadgeImages::tinted(QStringLiteral("IAAPNovice"), QSize(32, 32), Qt::red, 1.0).toImage();
    EXPECT_EQ(tinted.pixelColor(16, 16).red(), 255);
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
}

// The ranking from the keyboard: it takes the focus on its highlighted row, the arrows choose as a
// click does, and Return opens the current image.
TEST_F(DistinctionsViewTest, TheLeagueTableOpensAnImageFromTheKeyboard)
{
    addCareer();
    auto view = makeView();
    // Keyboard::activate lets the view receive the key presses below.
    Keyboard::activate(view.get());
    view->selectWorkspace(DistinctionsWorkspace::leagueTables);
    ImageLeagueTableView *league = view->leagueTable();
    QCoreApplication::processEvents();
    ImageRowListView *ranking = league->ranking();
    ASSERT_EQ(ranking->model()->rowCount(), 2);
    ASSERT_EQ(league->storedSelection(), QStringLiteral("apple"));
    ranking->setFocus(Qt::TabFocusReason);
    // Tab focus lands on the highlighted row, apple at row 0.
    EXPECT_EQ(ranking->currentIndex().row(), 0) << "the highlighted row is the current one";

    // Down moves to row 1 and stores zebra, as a click would.
    Keyboard::press(ranking, Qt::Key_Down);
    EXPECT_EQ(league->storedSelection(), QStringLiteral("zebra"));
    EXPECT_EQ(ranking->currentIndex().row(), 1);
    Keyboard::press(ranking, Qt::Key_Up);
    EXPECT_EQ(league->storedSelection(), QStringLiteral("apple"));
    // Up to this point the app is still on salons. Return then opens apple in images.
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    Keyboard::press(ranking, Qt::Key_Return);
    EXPECT_EQ(app.navigation.requestedImageID(), QStringLiteral("apple"));
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
}

// Each image list of the FIAP review is fitted to its titles when its tab shows: the ideal 270
// for short titles, the widest 320 when a title needs more, wherever that title stands in the list.
TEST_F(DistinctionsViewTest, TheFIAPReviewsImageListsAreAsWideAsTheirTitlesNeedWhenTheirTabShows)
{
    const auto salon = SalonModel::create({.id = QStringLiteral("S1"), .name = QStringLiteral("Bristol Salon"),
                                           .closingDate = day(2025, 3, 3), .hasFIAPPatronage = true});
    const QString longTitle = QStringLiteral("An Unusually Long Title For A Photograph Of Herons At Dawn Over The Levels");
    struct Case {
        const char *name;
        QStringList titles;
        int width;
    };
    // Each case gives the width expected for both panes.
    const Case cases[] = {
        {"short titles", {QStringLiteral("Heron"), QStringLiteral("Egret"), QStringLiteral("Ibis")}, 270},
        {"a long title first", {longTitle, QStringLiteral("Egret"), QStringLiteral("Ibis")}, 320},
        {"a long title last", {QStringLiteral("Heron"), QStringLiteral("Egret"), longTitle}, 320},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<ImageModel>> images;
        std::vector<std::shared_ptr<EntryModel>> entries;
        QList<FIAPResultRecord> eligible;
        FIAPAudit audit;
        for (qsizetype i = 0; i < c.titles.size(); ++i) {
            const QString id = QStringLiteral("I%1").arg(i);
            images.push_back(ImageModel::create({.id = id, .title = c.titles[i]}));
            // Each image gets an accepted entry, used as its eligible record, and a rejected
            // entry, listed as excluded.
            for (const QString &status : {QStringLiteral("Acceptance"), QStringLiteral("Rejected")}) {
                entries.push_back(EntryModel::create({.id = id + status, .statusValue = status,
                                                      .image = images.back().get(), .salon = salon.get()}));
            }
            FIAPResultRecord record;
            // entries.size() - 2 is the Acceptance entry just added, and the last entry is the
            // Rejected one.
            record.entry = entries.at(entries.size() - 2).get();
            record.imageID = id;
            record.imageTitle = c.titles[i];
            eligible.append(record);
            audit.excludedRecords.append({entries.back().get(), c.titles[i], salon->name(),
                                          FIAPExclusionReason::notAccepted});
        }
        SceneStorage scenes(QStringLiteral("main"), app.folder.filePath(QStringLiteral("lists.ini")));
        FIAPEmbeddedRecordsReview review(eligible, audit, scenes, app.navigation);
        review.resize(1100, 500);
        review.show();
        QCoreApplication::processEvents();
        // The width being checked belongs to the list's grandparent pane.
        const auto paneOf = [](ImageRowListView *list) { return list->parentWidget()->parentWidget(); };
        EXPECT_EQ(paneOf(review.eligibleList())->width(), c.width);
        // The excluded list is fitted only when its tab shows, so it is checked after the switch.
        review.selectTab(FIAPEmbeddedReviewTab::excluded);
        QCoreApplication::processEvents();
        EXPECT_EQ(paneOf(review.excludedList())->width(), c.width);
    }
}

TEST_F(DistinctionsViewTest, TheFIAPReviewTablesSayWhatADoubleClickOpensOnlyOverTheCellThatOpensIt)
{
    const auto salon = SalonModel::create({.id = QStringLiteral("S1"), .name = QStringLiteral("Bristol Salon"),
                                           .closingDate = day(2025, 3, 3), .hasFIAPPatronage = true});
    const auto image = ImageModel::create({.id = QStringLiteral("I1"), .title = QStringLiteral("Heron")});
    const auto entry = EntryModel::create({.id = QStringLiteral("E1"), .statusValue = QStringLiteral("Pending"),
                                           .image = image.get(), .salon = salon.get()});
    FIAPAudit audit;
    audit.excludedRecords.append({entry.get(), QStringLiteral("Heron"), QStringLiteral("Bristol Salon"),
                                  FIAPExclusionReason::notAccepted});
    audit.validationMessages.append({QStringLiteral("M1"), FIAPValidationSeverity::warning, QStringLiteral("I1"),
                                     QStringLiteral("Heron"), QStringLiteral("Only one salon"), {QStringLiteral("Detail")}});
    SceneStorage scenes(QStringLiteral("main"), app.folder.filePath(QStringLiteral("review.ini")));
    // Storing I1 as the selection makes the excluded tab show that image's history row.
    scenes.setOptionalString(QStringLiteral("distinctions.fiap.selectedExcludedImageID"), QStringLiteral("I1"));
    FIAPEmbeddedRecordsReview review({}, audit, scenes, app.navigation);
    review.resize(1000, 500);
    review.show();
    // Reads the tooltip two pixels into the given column, at the height of row 0's centre.
    const auto helpOver = [](HistoryTable *table, int column) {
        QCoreApplication::processEvents();
        const QRect row = table->list()->visualRect(table->list()->model()->index(0, 0));
        return table->toolTipAt(QPoint(table->columnSpans().at(column).first + 2, row.center().y()));
    };

    review.selectTab(FIAPEmbeddedReviewTab::excluded);
    HistoryTable *excluded = review.excludedHistory();
    ASSERT_NE(excluded, nullptr);
    ASSERT_EQ(excluded->rowCount(), 1);
    // Only column 0 of each table carries the double-click hint. The other columns return an empty
    // string.
    EXPECT_EQ(helpOver(excluded, 0), QStringLiteral("Double-click to open this salon"));
    for (int column : {1, 2, 3})
        EXPECT_EQ(helpOver(excluded, column), QString()) << column;

    review.selectTab(FIAPEmbeddedReviewTab::validation);
    HistoryTable *validation = review.validationTable();
    ASSERT_NE(validation, nullptr);
    EXPECT_EQ(helpOver(validation, 0), QStringLiteral("Double-click to open this image"));
    for (int column : {1, 2})
        EXPECT_EQ(helpOver(validation, column), QString()) << column;
}

// Tab goes in reading order, sidebar, middle column, inspector, for every federation's card, the
// league table, and a card made again in place after a records change.
TEST_F(DistinctionsViewTest, TabGoesThroughTheSidebarTheMiddleColumnAndTheInspectorInThatOrder)
{
    addCareer();
    ASSERT_FALSE(container->mainContext().save());
    auto view = makeView();
    Keyboard::activate(view.get());
    // The region a control stands in, from left to right.
    const auto region = [&view](QWidget *widget) {
        // Region 0 is the sidebar, region 2 is the right 250 pixels, and region 1 lies between
        // them.
        const int x = widget->mapTo(view.get(), widget->rect().center()).x();
        return x < view->sidebar()->width() ? 0 : x > view->width() - 250 ? 2 : 1;
    };
    const auto regionsInTabOrder = [&] {
        // Starts at the chosen section's row. In league tables, where the rows are disabled, it
        // starts at the progress workspace button instead.
        QWidget *start = view->sidebar()->row(view->choices().selectedSection());
        if (view->isShowingLeagueTables())
            start = view->sidebar()->workspaceButton(DistinctionsWorkspace::progress);
        start->setFocus(Qt::TabFocusReason);
        QList<int> regions{region(start)};
        // Stops when focus comes back to start or is lost. The 200 presses bound a cycle that
        // never closes.
        for (int press = 0; press < 200; ++press) {
            Keyboard::press(view.get(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == start)
                break;
            regions.append(region(focus));
        }
        return regions;
    };
    const auto check = [&](const std::string &what) {
        const QList<int> regions = regionsInTabOrder();
        // Round the cycle Tab goes from the sidebar to the middle column, to the inspector and
        // back to the sidebar, never another way.
        EXPECT_TRUE(regions.contains(1)) << what;
        EXPECT_TRUE(regions.contains(2)) << what;
        for (qsizetype i = 0; i < regions.size(); ++i) {
            const int from = regions.at(i);
            // The index wraps so that the step from the last control back to the first is checked
            // too. From region 2, (2 + 1) % 3 = 0 allows the step from the inspector back to the
            // sidebar.
            const int to = regions.at((i + 1) % regions.size());
            EXPECT_TRUE(from == to || to == (from + 1) % 3) << what << ": Tab goes from region " << from << " to " << to;
        }
    };
    // Checks every section's card first, then a rebuilt card and the league table.
    for (const DistinctionsSection section : allCases<DistinctionsSection>()) {
        view->selectSection(section);
        QCoreApplication::processEvents();
        check(rawValue(section).toStdString());
    }
    // A records change makes the card shown again, in place.
    container->mainContext().insert(ImageModel::create({.id = QStringLiteral("kite"), .title = QStringLiteral("Kite")}));
    // Saving the new kite image makes the view rebuild the current card in place.
    ASSERT_FALSE(container->mainContext().save());
    QCoreApplication::processEvents();
    check("after a records change");
    view->selectWorkspace(DistinctionsWorkspace::leagueTables);
    QCoreApplication::processEvents();
    check("league tables");
}
