/*
 * Tests drive the workbook import the way the File menu does, through an import coordinator fed by
 * scripted file-panel and alert presenters. The fixture opens a store and seeds one salon and one
 * image. Tests find each preview window through the coordinator's static list of open windows, and
 * they check closing against that list and against QPointer guards. TearDown deletes any window
 * still open and flushes deferred deletes, so no window or pending deletion carries into the next
 * test. The cases cover refused files, the row limit under busy feedback, several windows at once,
 * bulk and picker choices, Escape, a completed import and a keyboard-only review.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "PixorooWorkbookGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "import/FIAPPixorooImportCellDelegate.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/FIAPPixorooImportPreviewView.h"
#include "import/FIAPPixorooImportTableModel.h"
#include "import/ImportSummarySection.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ControlCellTable.h"
#include "platform/ScriptedPresenters.h"
#include "platform/TextServices.h"
#include "store/ModelContainer.h"
#include "support/RecordingBusyIndicator.h"
#include "ui/KeyboardSupport.h"

using namespace Qt::Literals::StringLiterals;
using Column = FIAPPixorooImportPreviewState::Column;

namespace {

// Members are constructed in declaration order, so alerts and panels come before backupManager,
// which is built from references to both.
class WorkbookImportWindow : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;
    SalonDatabaseBackupManager backupManager{alerts, panels, [] { return true; }};
    std::unique_ptr<ModelContainer> container;

    void SetUp() override
    {
        // open reports into this error. ASSERT_TRUE in SetUp is a fatal failure, so a test whose
        // store did not open never runs its body.
        StoreError error(StoreError::Kind::other, {});
        container = ModelContainer::open(folder.filePath(u"store/VelorineV2.store"_s), &error);
        ASSERT_TRUE(container);
        SalonModel::Fields salon;
        salon.id = TextServices::newUUIDString();
        salon.name = u"Northern Lights Salon"_s;
        // Most workbook rows below reuse this reference so they can meet the seeded salon.
        // ACompletedImportClosesItsWindow uses another reference, and that is why it ends with two
        // salons.
        salon.fiapReference = u"2025/123"_s;
        container->mainContext().insert(SalonModel::create(salon));
        ImageModel::Fields image;
        image.id = TextServices::newUUIDString();
        // This title matches the photograph named in the rows of several tests below.
        image.title = u"Misty Harbour"_s;
        image.dateAdded = QDateTime::currentDateTimeUtc();
        container->mainContext().insert(ImageModel::create(image));
        // save signals a failure with a true value, so success is asserted as false.
        ASSERT_FALSE(container->mainContext().save());
    }

    void TearDown() override
    {
        // A QPointer to a window that has already gone reads as null, and deleting null does
        // nothing.
        for (const QPointer<QWidget> &window : FIAPPixorooImportCoordinator::openPreviewWindows())
            delete window.data();
        // Runs any pending deleteLater, so objects closed during the test are destroyed before the
        // next test's fixture is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros work only in functions that
    // return void. A failed open is still reported, and the path is returned either way.
    QString writeWorkbook(const QList<QStringList> &rows, const QString &name = u"results.xlsx"_s)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(u"FIAP Results"_s, rows)}));
        return path;
    }

    // Runs the import as the File menu does; the review window that opened, if any.
    FIAPPixorooImportPreviewView *startImport(const std::optional<QString> &path)
    {
        // The panel gets exactly one answer; std::nullopt plays the user cancelling it.
        panels.openAnswers = {path};
        // When start fails the coordinator is deleted here. When it succeeds it is left alive, and
        // the newest entry in openPreviewWindows is taken as the window it just opened.
        auto *coordinator = new FIAPPixorooImportCoordinator(*container, backupManager, alerts, panels);
        if (!coordinator->start()) {
            delete coordinator;
            return nullptr;
        }
        return static_cast<FIAPPixorooImportPreviewView *>(
            FIAPPixorooImportCoordinator::openPreviewWindows().last().data());
    }

    // Only deferred deletes are flushed and no other events, so a window closed by Escape or a
    // button is really destroyed before its QPointer is checked.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // visualRect gives viewport coordinates, which matches the clicks below that are sent to the
    // table's viewport.
    static QRect cellRect(FIAPPixorooImportPreviewView *view, int row, Column column)
    {
        return view->table()->visualRect(view->model()->index(row, int(column)));
    }
};

} // namespace

TEST_F(WorkbookImportWindow, CancellingThePanelOrAnUnreadableFileOpensNoWindow)
{
    // The first case is a cancelled panel: no window, no alert, and one panel request whose title,
    // prompt and extension filter are checked.
    EXPECT_EQ(startImport(std::nullopt), nullptr);
    EXPECT_TRUE(alerts.requests.isEmpty());
    ASSERT_EQ(panels.openRequests.size(), 1);
    EXPECT_EQ(panels.openRequests[0].title, u"Import from FIAP App / Pixoroo"_s);
    EXPECT_EQ(panels.openRequests[0].prompt, u"Analyse Workbook"_s);
    EXPECT_EQ(panels.openRequests[0].allowedExtensions, QStringList{u"xlsx"_s});

    // The second case is a plain-text file named .xlsx, so only reading it as a package can reject
    // it. The refusal must be a critical alert and must leave the store untouched.
    const QString text = folder.filePath(u"renamed.xlsx"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Patronage,SalonName\n");
    file.close();
    EXPECT_EQ(startImport(text), nullptr);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[0].message, u"FIAP/Pixoroo Workbook Could Not Be Analysed"_s);
    EXPECT_EQ(alerts.requests[0].informativeText, u"Velorine could not read this workbook as an .xlsx file."_s);
    EXPECT_TRUE(FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty());
    EXPECT_FALSE(container->mainContext().hasChanges());
}

TEST_F(WorkbookImportWindow, AWorkbookWithTooManyRowsIsRefusedUnderBusyFeedbackAndStoresNothing)
{
    // 100,001 identical rows, one more than the 100,000 limit named in the alert.
    const QList<QStringList> rows(
        100001, {u"2025/123"_s, u"Northern Lights Salon"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s});
    const QString path = folder.filePath(u"large.xlsx"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The package keeps an empty "FIAP Results" sheet, and the second argument supplies
    // xl/worksheets/sheet1.xml with the oversized inline-string rows.
    file.write(PixorooWorkbookGenerator::package(
        {PixorooWorkbookGenerator::pixorooSheet(u"FIAP Results"_s, {})},
        {{u"xl/worksheets/sheet1.xml"_s, PixorooWorkbookGenerator::inlineStringSheet(rows)}}));
    file.close();
    // The entry count is taken before the import so the test can prove nothing was stored.
    const qsizetype entriesBefore = container->mainContext().fetchEntries().size();
    RecordingBusyIndicator busy;
    panels.openAnswers = {path};
    // Held in a unique_ptr because start fails here, and the test must free the coordinator
    // itself.
    auto coordinator =
        std::make_unique<FIAPPixorooImportCoordinator>(*container, backupManager, alerts, panels);
    coordinator->setBusyIndicator(&busy);
    EXPECT_FALSE(coordinator->start());
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"FIAP/Pixoroo Workbook Could Not Be Analysed"_s);
    EXPECT_EQ(alerts.requests[0].informativeText,
              u"This workbook has more rows than Velorine can import at once (the limit is 100,000)."_s);
    // The reading ran inside one busy span, closed before the alert, and kept the windows painted.
    EXPECT_EQ(busy.log, QStringList({u"begin Reading the workbook…"_s, u"end"_s}));
    // More than 100 pulses over the 100,001 rows shows the indicator was pulsed repeatedly while
    // reading, not only at its begin and end.
    EXPECT_GT(busy.pulses, 100);
    EXPECT_TRUE(FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty());
    EXPECT_EQ(container->mainContext().fetchEntries().size(), entriesBefore);
    EXPECT_FALSE(container->mainContext().hasChanges());
}

TEST_F(WorkbookImportWindow, TwoImportsOpenTwoWindowsAndClosingOneKeepsTheOther)
{
    // One file imported twice must give two separate windows.
    const QString path = writeWorkbook({{u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s}});
    FIAPPixorooImportPreviewView *first = startImport(path);
    FIAPPixorooImportPreviewView *second = startImport(path);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->windowTitle(), u"FIAP/Pixoroo Import Preview"_s);
    EXPECT_EQ(first->size(), QSize(1180, 720));
    EXPECT_EQ(first->minimumSize(), QSize(980, 600));
    EXPECT_EQ(FIAPPixorooImportCoordinator::openPreviewWindows().size(), 2);

    // The guard turns null once the window is destroyed; the raw pointer cannot show that.
    QPointer<QWidget> closed(first);
    QTest::keyClick(first, Qt::Key_Escape); // Escape acts as "Close"
    settle();
    EXPECT_TRUE(closed.isNull());
    ASSERT_EQ(FIAPPixorooImportCoordinator::openPreviewWindows().size(), 1);
    EXPECT_EQ(FIAPPixorooImportCoordinator::openPreviewWindows().first().data(), second);
    second->closeButton()->click();
    settle();
    EXPECT_TRUE(FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty());
    // Closing both windows without importing stores no entries.
    EXPECT_EQ(container->mainContext().fetchEntries().size(), 0);
}

TEST_F(WorkbookImportWindow, AChoiceUpdatesTheBadgeTilesAndButtonAtOnce)
{
    // Two photographs in one class (the same photograph twice would be one entry and a duplicate).
    FIAPPixorooImportPreviewView *view = startImport(writeWorkbook({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Quiet Harbour"_s, u"NO"_s},
    }));
    ASSERT_TRUE(view);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // The import button stays disabled while any row still needs review; here both rows do.
    EXPECT_FALSE(view->importButton()->isEnabled());
    EXPECT_EQ(view->summary()->countLabel(u"Needs review"_s)->text(), u"2"_s);

    // Clicking the bulk checkbox spreads "Open Colour" to both rows.
    const QModelIndex review = view->model()->index(0, int(Column::review));
    // The bulk checkbox lives inside row 0's review cell. It is asserted non-empty so that
    // clicking its centre lands on the box.
    const QRect box = view->delegate()->checkboxRect(review, cellRect(view, 0, Column::review));
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(view->importButton()->isEnabled());
    EXPECT_EQ(view->summary()->countLabel(u"Needs review"_s)->text(), u"0"_s);
    EXPECT_EQ(view->summary()->countLabel(u"New entries"_s)->text(), u"2"_s);
    // After the bulk click, row 0 is ready and row 1 is new, and the Needs review tile drops from
    // 2 to 0.
    EXPECT_EQ(view->state().stateIndex(0), stateIndex(ImportMatchState::ready));
    EXPECT_EQ(view->state().stateIndex(1), stateIndex(ImportMatchState::new_));

    // A picker opens only when clicked, and a choice is stored on activation.
    const QRect picker = view->delegate()->pickerRect(view->model()->index(1, int(Column::entryClass)),
                                                      cellRect(view, 1, Column::entryClass));
    // The click only opens the picker, a QComboBox made as a child of the viewport.
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, picker.center());
    auto *combo = view->table()->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), u"Open Colour"_s);
    // The popup is hidden first. activated is emitted by hand because setCurrentIndex alone never
    // emits it, and the view stores a choice only on activation.
    combo->hidePopup();
    combo->setCurrentIndex(combo->findText(u"Nature"_s));
    Q_EMIT combo->activated(combo->currentIndex());
    // Row 1's choice also shows in row 0, because the bulk box made the class choice spread to
    // both rows.
    EXPECT_EQ(view->state().cellText(0, Column::entryClass), u"Nature"_s);
    EXPECT_EQ(view->state().cellText(1, Column::entryClass), u"Nature"_s);
}

// Escape closes only what is open inside the window, a picker's list or the picker; with nothing
// open it is "Close". A choice made before survives every Escape that leaves the window open.
TEST_F(WorkbookImportWindow, EscapeClosesTheOpenPickerBeforeTheWindow)
{
    enum class Open { nothing, picker, pickerList };
    struct Case {
        const char *name;
        Open open;
        bool windowStays;
    };
    // The case with the deepest thing open comes first. Each case opens a fresh window from the
    // same file.
    const QList<Case> cases = {
        {"a picker's list", Open::pickerList, true},
        {"a picker", Open::picker, true},
        {"nothing", Open::nothing, false},
    };
    const QString path = writeWorkbook({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"NO"_s},
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FIAPPixorooImportPreviewView *view = startImport(path);
        ASSERT_TRUE(view);
        QPointer<QWidget> guard(view);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        // The view is made the active window so the Escape sent to its window handle reaches its
        // widgets.
        QApplication::setActiveWindow(view);
        // A choice to lose.
        const QModelIndex review = view->model()->index(0, int(Column::review));
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {},
                          view->delegate()->checkboxRect(review, cellRect(view, 0, Column::review)).center());
        // The bulk click gives each case a stored decision, so a wrongly handled Escape would show
        // up as lost work.
        ASSERT_TRUE(view->state().hasDecisions());

        QWidget *target = view;
        if (c.open != Open::nothing) {
            const QRect picker = view->delegate()->pickerRect(view->model()->index(1, int(Column::entryClass)),
                                                              cellRect(view, 1, Column::entryClass));
            QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, picker.center());
            auto *combo = view->table()->viewport()->findChild<QComboBox *>();
            ASSERT_NE(combo, nullptr);
            // Lets the popup that the click opened actually appear before it is looked up.
            QCoreApplication::processEvents();
            if (c.open == Open::pickerList) {
                ASSERT_TRUE(QApplication::activePopupWidget());
                target = QApplication::activePopupWidget();
            } else {
                // For the picker case the list is closed but the combo keeps focus, so Escape
                // meets the bare picker.
                combo->hidePopup();
                combo->setFocus();
                target = combo;
            }
        }
        // Through the window that holds the keyboard, as the platform delivers it.
        QTest::keyClick(target->window()->windowHandle(), Qt::Key_Escape);
        settle();
        // The window survives exactly in the cases where something inside it was open.
        EXPECT_EQ(!guard.isNull(), c.windowStays);
        if (c.windowStays) {
            EXPECT_FALSE(QApplication::activePopupWidget());
            EXPECT_TRUE(view->state().hasDecisions());
            // A surviving window is deleted here so the next case starts with no leftover window
            // or popup.
            delete view;
            settle();
        }
    }
}

TEST_F(WorkbookImportWindow, ACompletedImportClosesItsWindow)
{
    FIAPPixorooImportPreviewView *view =
        startImport(writeWorkbook({{u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s}}));
    ASSERT_TRUE(view);
    QPointer<QWidget> guard(view);
    // Each answer is the index of the button chosen in the next alert; 1 cancels the import.
    alerts.answers = {1}; // Cancel: the window stays
    view->importButton()->click();
    settle();
    ASSERT_FALSE(guard.isNull());
    // Two alerts are answered with their first button. The last alert recorded must be the
    // completion message, and its text is printed if it is not.
    alerts.answers = {0, 0};
    view->importButton()->click();
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty());
    EXPECT_EQ(alerts.requests.last().message, u"FIAP/Pixoroo Import Complete"_s)
        << alerts.requests.last().informativeText.toStdString();
    // The seeded salon plus "Fjord Salon", whose reference matches no existing salon.
    EXPECT_EQ(container->mainContext().fetchSalons().size(), 2);
}

// The review from the keyboard alone: Tab visits every picker and box of the rows in reading order
// and then leaves the table, Shift+Tab comes back to the last one, and Space opens the picker the
// keyboard is on, whose list takes the arrows and Return.
TEST_F(WorkbookImportWindow, ANeedsReviewRowIsResolvedWithTheKeyboardAlone)
{
    FIAPPixorooImportPreviewView *view = startImport(writeWorkbook({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Quiet Harbour"_s, u"NO"_s},
    }));
    ASSERT_TRUE(view);
    Keyboard::activate(view);
    auto *table = static_cast<ControlCellTable *>(view->table());

    using Stop = std::pair<QModelIndex, int>;
    // The expected stops are every control of every cell, listed row by row and column by column,
    // as (index, control part) pairs in the delegate's own count.
    QList<Stop> expected;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            for (int part = 0; part < view->delegate()->controlCount(index); ++part)
                expected.append({index, part});
        }
    }
    // At least three stops: the test needs pickers and a box to walk through.
    ASSERT_GE(expected.size(), 3) << "pickers and a box to visit";

    // Into the table with Tab from the button before it in the window's cycle.
    view->closeButton()->setFocus(Qt::OtherFocusReason);
    Keyboard::press(view, Qt::Key_Tab);
    ASSERT_TRUE(table->hasFocus()) << Keyboard::describe(Keyboard::target(view));
    QList<Stop> visited;
    // Capped at 20 steps so a Tab that never leaves the table ends the loop instead of hanging.
    for (int step = 0; step < 20 && table->hasFocus(); ++step) {
        visited.append({table->currentIndex(), table->currentControl()});
        Keyboard::press(view, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
    EXPECT_FALSE(table->hasFocus()) << "Tab leaves the table after its last control";
    // Shift+Tab from outside the table must come back to its last control.
    Keyboard::press(view, Qt::Key_Backtab);
    ASSERT_TRUE(table->hasFocus());
    EXPECT_EQ(Stop(table->currentIndex(), table->currentControl()), expected.last());

    // The first row's class picker, opened with Space; the next class chosen in its list.
    const QModelIndex classCell = view->model()->index(0, int(Column::entryClass));
    ASSERT_TRUE(expected.contains(Stop(classCell, 0)));
    // Walks back with Shift+Tab to row 0's class picker, again bounded by 20 steps.
    for (int step = 0; step < 20 && Stop(table->currentIndex(), table->currentControl()) != Stop(classCell, 0); ++step)
        Keyboard::press(view, Qt::Key_Backtab);
    ASSERT_EQ(Stop(table->currentIndex(), table->currentControl()), Stop(classCell, 0));
    Keyboard::press(view, Qt::Key_Space);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *combo = view->table()->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    // The item just after the current one is what one Down followed by Return should choose.
    const QString chosen = combo->itemText(combo->currentIndex() + 1);
    Keyboard::press(view, Qt::Key_Down);
    Keyboard::press(view, Qt::Key_Return);
    settle();
    EXPECT_EQ(view->state().cellText(0, Column::entryClass), chosen);
    // Focus must return to the table after the list closes, not jump elsewhere in the window.
    EXPECT_TRUE(table->hasFocus()) << "the keyboard stays in the table";

    // The box is pressed by Space as well.
    const QModelIndex review = view->model()->index(0, int(Column::review));
    // The checkbox is the last control part of the review cell.
    const int boxPart = view->delegate()->controlCount(review) - 1;
    ASSERT_GE(boxPart, 0);
    table->moveToControl(review, boxPart);
    // Space on the box must flip the row's bulk flag, whichever value it started from.
    const bool before = view->state().reviewControls(0).isBulkOn;
    Keyboard::press(view, Qt::Key_Space);
    EXPECT_NE(view->state().reviewControls(0).isBulkOn, before);
}
