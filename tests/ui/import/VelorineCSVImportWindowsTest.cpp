/*
 * Tests drive the Velorine CSV import windows through a coordinator fed by scripted file-panel and
 * alert presenters. The fixture points XDG_DATA_HOME into a temporary folder, opens a store there,
 * and restores the variable in TearDown. It writes each CSV as the shared heading plus the given
 * records and finds the new preview through the coordinator's static list of open windows. Picker
 * cells, the row resolver, double clicks, Return, Escape and keyboard-only review are exercised
 * against the view's stored resolution. Refused files, row and column limits, and completed or
 * cancelled imports are checked against alerts and the store.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "import/CSVImportAnalysis.h"
#include "import/CSVImportRowResolverView.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "platform/WrappingText.h"
#include "import/VelorineCSVReader.h"
#include "platform/ControlCellTable.h"
#include "platform/ScriptedPresenters.h"
#include "store/ModelContainer.h"
#include "support/RecordingBusyIndicator.h"
#include "ui/KeyboardSupport.h"
#include "support/TestSupport.h"
#include "ui/TypedDates.h"

namespace {

// Records are positional against these eleven headings. "Dawn,Salon,,,Nature" fills Entry Class,
// the fifth, and "Dawn,Salon,,,,,Acc" puts "Acc" in Status, the seventh. Judge and Entrant later
// show as ignored columns.
const QString heading = QStringLiteral(
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,Judge,Entrant\n");

// Three turns, each flushing deferred deletes and then other events, so work posted while one turn
// runs is handled by the next.
void processEvents()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

class CSVImportWindowsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;

    void SetUp() override
    {
        // The old value is kept so TearDown can restore it, and the import writes nothing under
        // the real data folder.
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        StoreError error;
        container = ModelContainer::open(folder.filePath(QStringLiteral("store/VelorineV2.store")), &error);
        ASSERT_TRUE(container);
    }

    void TearDown() override
    {
        // Open windows are deleted and their events flushed before the store is closed and the
        // variable restored.
        for (QWidget *window : VelorineCSVImportCoordinator::openPreviewWindows())
            delete window;
        processEvents();
        container.reset();
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    QString writeFile(const QString &name, const QString &text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    // Returns a new coordinator on every call.
    VelorineCSVImportCoordinator coordinator() { return VelorineCSVImportCoordinator(*container, alerts, panels); }

    VelorineCSVImportPreviewView *open(const QStringList &records)
    {
        // Every call rewrites the same import.csv and queues its path as the panel's one answer.
        panels.openAnswers.append(writeFile(QStringLiteral("import.csv"), heading + records.join(u'\n')));
        coordinator().start();
        const auto windows = VelorineCSVImportCoordinator::openPreviewWindows();
        // The newest window is taken as the one this start opened; nullptr means the start opened
        // none.
        return windows.isEmpty() ? nullptr : windows.last();
    }

    static QRect cellRect(VelorineCSVImportPreviewView *view, int row, int column)
    {
        return view->table()->visualRect(view->table()->model()->index(row, column));
    }

    static QString cellText(VelorineCSVImportPreviewView *view, int row, int column)
    {
        return view->table()->model()->index(row, column).data().toString();
    }

    qsizetype storedEntries() { return container->mainContext().fetchEntries().size(); }

    // The preview shown, with the row resolver of its first line open.
    static CSVImportRowResolverView *resolverOfFirstLine(VelorineCSVImportPreviewView *view)
    {
        view->show();
        processEvents();
        view->table()->selectRow(0);
        view->resolveSelectedRow();
        processEvents();
        return view->resolver();
    }

    // A click on a picker cell opens the picker; on a Needs Review line, once no double click can follow.
    static QComboBox *clickPicker(VelorineCSVImportPreviewView *view, int row, int column)
    {
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {},
                          cellRect(view, row, column).center());
        QComboBox *editor = nullptr;
        // Polls up to 40 times at 50 ms, about two seconds in all, because on a Needs Review line
        // the picker appears only after the double-click interval has passed.
        for (int wait = 0; !editor && wait < 40; ++wait) {
            QTest::qWait(50);
            editor = view->table()->findChild<QComboBox *>();
        }
        return editor;
    }

private:
    QByteArray m_previousDataHome;
};

} // namespace

TEST_F(CSVImportWindowsTest, CancellingThePanelShowsNothing)
{
    // No answer is queued for the panel, the case this test treats as cancelling it.
    coordinator().start();
    ASSERT_EQ(panels.openRequests.size(), 1);
    EXPECT_EQ(panels.openRequests[0].title, QStringLiteral("Import Velorine CSV"));
    EXPECT_EQ(panels.openRequests[0].prompt, QStringLiteral("Analyse CSV"));
    EXPECT_EQ(panels.openRequests[0].allowedExtensions, QStringList{QStringLiteral("csv")});
    EXPECT_TRUE(alerts.requests.isEmpty());
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
}

TEST_F(CSVImportWindowsTest, AFileThatCannotBeAnalysedShowsWhyAndOpensNoWindow)
{
    // The heading lacks Salon Name, so the alert lists the missing headings one per line after its
    // colon.
    panels.openAnswers.append(writeFile(QStringLiteral("bad.csv"), QStringLiteral("Image Title,Score\nDawn,12")));
    coordinator().start();
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[0].message, QStringLiteral("Velorine CSV Could Not Be Analysed"));
    EXPECT_EQ(alerts.requests[0].informativeText,
              QStringLiteral("The CSV file is missing required column headings:\nSalon Name"));
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
}

TEST_F(CSVImportWindowsTest, AFileBeyondTheBoundsIsRefusedWithItsLimitUnderBusyFeedbackAndStoresNothing)
{
    const qsizetype salonsBefore = container->mainContext().fetchSalons().size();
    struct Case {
        const char *what;
        QString text;
        QString description;
    };
    // Each case breaks one bound. The title is 50,000,000 characters against 10,000. The heading
    // row has 1,000,002 fields, its two names plus 1,000,000 commas, against 1,000. There are
    // 100,001 rows against 100,000.
    const QList<Case> cases{
        {"a 50-million-character title",
         QStringLiteral("Image Title,Salon Name\n") + QString(50000000, u'T') + QStringLiteral(",Bristol\n"),
         QStringLiteral(
             "The CSV file has a field longer than Velorine can import near row 2 (the limit is 10,000 "
             "characters).")},
        {"a million columns",
         QStringLiteral("Image Title,Salon Name") + QStringLiteral(",").repeated(1000000),
         QStringLiteral(
             "The CSV file has more columns than Velorine can import near row 1 (the limit is 1,000).")},
        {"100,001 rows",
         QStringLiteral("Image Title,Salon Name\n") + QStringLiteral("Dawn,Bristol\n").repeated(100001),
         QStringLiteral(
             "The CSV file has more rows than Velorine can import at once (the limit is 100,000).")},
    };
    for (const Case &c : cases) {
        // Cleared on every case so index 0 is always this case's alert.
        alerts.requests.clear();
        RecordingBusyIndicator busy;
        panels.openAnswers.append(writeFile(QStringLiteral("hostile.csv"), c.text));
        VelorineCSVImportCoordinator hostile = coordinator();
        hostile.setBusyIndicator(&busy);
        hostile.start();
        ASSERT_EQ(alerts.requests.size(), 1) << c.what;
        EXPECT_EQ(alerts.requests[0].message, QStringLiteral("Velorine CSV Could Not Be Analysed"));
        EXPECT_EQ(alerts.requests[0].informativeText, c.description) << c.what;
        // The reading ran inside one busy span, closed before the alert.
        EXPECT_EQ(busy.log,
                  QStringList({QStringLiteral("begin Reading the CSV file…"), QStringLiteral("end")}));
        EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
        EXPECT_EQ(storedEntries(), 0);
        EXPECT_EQ(container->mainContext().fetchSalons().size(), salonsBefore);
        EXPECT_FALSE(container->mainContext().hasChanges());
    }
}

TEST_F(CSVImportWindowsTest, EachFileOpensItsOwnWindowAndClosingOneKeepsTheOther)
{
    VelorineCSVImportPreviewView *first = open({QStringLiteral("Dawn,Salon,,,Nature")});
    VelorineCSVImportPreviewView *second = open({QStringLiteral("Dawn,Salon,,,Nature")});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Velorine CSV Import Preview"));
    EXPECT_EQ(first->size(), QSize(1180, 720));
    EXPECT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().size(), 2);
    // The close button and Escape each close only their own window.
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(VelorineCSVImportCoordinator::openPreviewWindows(), QList<VelorineCSVImportPreviewView *>{second});
    QTest::keyClick(second, Qt::Key_Escape);
    processEvents();
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
    EXPECT_EQ(storedEntries(), 0);
}

TEST_F(CSVImportWindowsTest, TheTableShowsTheEffectiveRowsAsPlainText)
{
    // The first record puts markup in the title and country and gives the date 01/03/2026, which
    // shows as 2026-03-01. The second lacks Entry Class and has the unrecognised status "Acc". The
    // third gives "Film" as its class, and all three end up needing review.
    VelorineCSVImportPreviewView *view = open({
        QStringLiteral("<b>x</b>,Salon,01/03/2026,<b>x</b>,Nature"),
        QStringLiteral("Dawn,Salon,,,,,Acc"),
        QStringLiteral("Dawn,Salon,,,Film"),
    });
    ASSERT_TRUE(view);
    const QList<QLabel *> labels = view->findChildren<QLabel *>();
    bool ignoredShown = false;
    for (const QLabel *label : labels) {
        // Every label must render plain text, so markup from the file is never interpreted.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        ignoredShown |= label->text() == QStringLiteral("Ignored columns: Judge, Entrant");
    }
    EXPECT_TRUE(ignoredShown);
    EXPECT_EQ(cellText(view, 0, 1), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(cellText(view, 0, 3), QStringLiteral("2026-03-01"));
    EXPECT_EQ(cellText(view, 0, 9), QStringLiteral("Country not recognised: <b>x</b>"));
    // Two issues on one line are joined by "; ".
    EXPECT_EQ(cellText(view, 1, 9), QStringLiteral("Entry Class is required; Status not recognised: Acc"));
    EXPECT_EQ(view->table()->toolTip(), QStringLiteral("Double-click a Needs Review row to resolve it"));
    EXPECT_EQ(view->table()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(view->table()->isSortingEnabled());
    // At the window's own size every column shows without sideways scrolling: the short columns
    // at what their texts need, the Salon column at least at its minimum.
    view->show();
    processEvents();
    QHeaderView *header = view->table()->horizontalHeader();
    // The section widths are added up and compared with the viewport, to prove there is no
    // horizontal scrolling at the default size.
    int total = 0;
    for (int column = 0; column < header->count(); ++column)
        total += header->sectionSize(column);
    EXPECT_LE(total, view->table()->viewport()->width());
    EXPECT_GE(header->sectionSize(3), view->table()->fontMetrics().horizontalAdvance(QStringLiteral("2026-03-01")));
    EXPECT_GE(header->sectionSize(2), 180);
    // A resize below the Salon column's minimum snaps back to 180.
    header->resizeSection(2, 20);
    EXPECT_EQ(header->sectionSize(2), 180);
    EXPECT_EQ(view->summaryCount(QStringLiteral("Needs review"))->text(), QStringLiteral("3"));
    EXPECT_FALSE(view->importButton()->isEnabled());
}

TEST_F(CSVImportWindowsTest, PickerCellsStoreOnActivationAndFollowThroughTheWindow)
{
    VelorineCSVImportPreviewView *view = open({QStringLiteral("Dawn,Salon,,,,,Acc")});
    ASSERT_TRUE(view);
    QTableView *table = view->table();
    view->show();
    processEvents();
    auto *editor = clickPicker(view, 0, 4);
    ASSERT_TRUE(editor);
    // The class picker opens on "Choose" because nothing is stored yet.
    EXPECT_EQ(editor->currentText(), QStringLiteral("Choose"));
    // Showing row 3 stores nothing; only the activated signal, emitted by hand below, stores the
    // choice.
    editor->setCurrentIndex(3);
    EXPECT_TRUE(view->state().resolution().entryClassOverrides.isEmpty()) << "shown is not stored";
    Q_EMIT editor->activated(3);
    processEvents();
    EXPECT_EQ(cellText(view, 0, 4), QStringLiteral("Nature"));
    // Once a class is chosen, only the status issue remains.
    EXPECT_EQ(cellText(view, 0, 9), QStringLiteral("Status not recognised: Acc"));

    editor = clickPicker(view, 0, 5);
    ASSERT_TRUE(editor);
    Q_EMIT editor->activated(2);
    processEvents();
    // The second picker's choice clears the last issue. The line becomes New, the tile counts it,
    // and the import button turns on.
    EXPECT_EQ(cellText(view, 0, 8), QStringLiteral("New"));
    EXPECT_EQ(view->summaryCount(QStringLiteral("New entries"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(view->importButton()->isEnabled());
    // No picker in a field the analysis did not flag.
    EXPECT_FALSE(table->model()->index(0, 6).flags() & Qt::ItemIsEditable);
}

TEST_F(CSVImportWindowsTest, TheResolverOpensForNeedsReviewLinesOnly)
{
    // Only the sixth line, with the closing date "bad", needs review; the five others are fine.
    VelorineCSVImportPreviewView *view = open({
        QStringLiteral("Dawn,Salon,,,Nature"),
        QStringLiteral("Mist,Salon,,,Nature"),
        QStringLiteral("Fog,Salon,,,Nature"),
        QStringLiteral("Rain,Salon,,,Nature"),
        QStringLiteral("Snow,Salon,,,Nature"),
        QStringLiteral("Hail,Salon,bad,,Nature"),
    });
    ASSERT_TRUE(view);
    view->show();
    processEvents();
    QTableView *table = view->table();
    EXPECT_FALSE(view->resolveButton()->isEnabled());
    // A double click on a line that does not need review opens no resolver.
    Q_EMIT table->doubleClicked(table->model()->index(0, 1));
    EXPECT_FALSE(view->resolver());
    table->selectRow(5);
    EXPECT_TRUE(view->resolveButton()->isEnabled());
    Q_EMIT table->doubleClicked(table->model()->index(5, 1));
    ASSERT_TRUE(view->resolver());
    CSVImportRowResolverView *resolver = view->resolver();
    EXPECT_EQ(resolver->windowTitle(), QStringLiteral("Resolve CSV Row 7"));
    EXPECT_EQ(resolver->windowModality(), Qt::WindowModal);
    EXPECT_EQ(resolver->width(), 520);
    ASSERT_TRUE(resolver->closingDatePicker());
    // The date picker starts on today's date.
    EXPECT_EQ(resolver->closingDatePicker()->date(), QDate::currentDate());
    // Clearing the bad closing date resolves the line. It turns New, so the resolve button turns
    // off.
    resolver->button(QStringLiteral("Clear Closing Date"))->click();
    processEvents();
    EXPECT_EQ(cellText(view, 5, 8), QStringLiteral("New"));
    EXPECT_FALSE(view->resolveButton()->isEnabled());
    const CSVImportReviewResolution before = view->state().resolution();
    // Escape closes the resolver and keeps every decision already made in it.
    QTest::keyClick(resolver, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(view->resolver());
    EXPECT_EQ(view->state().resolution(), before);
}

// Escape closes only what is open inside the window, a picker or its list; with nothing open it
// is "Close". A decision made before survives every Escape that leaves the window open.
TEST_F(CSVImportWindowsTest, EscapeClosesTheOpenPickerBeforeTheWindow)
{
    enum class Open { nothing, picker, pickerList };
    struct Case {
        const char *name;
        Open open;
        bool windowStays;
    };
    // Each case opens a fresh window from the same one-line file.
    const QList<Case> cases = {
        {"a picker", Open::picker, true},
        {"a picker's list", Open::pickerList, true},
        {"nothing", Open::nothing, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VelorineCSVImportPreviewView *view = open({QStringLiteral("Dawn,Salon,,,,,Acc")});
        ASSERT_TRUE(view);
        const QPointer<QWidget> guard(view);
        view->show();
        QApplication::setActiveWindow(view);
        processEvents();
        // A decision to lose.
        QComboBox *editor = clickPicker(view, 0, 4);
        ASSERT_TRUE(editor);
        // Choosing a class stores a decision that a wrongly handled Escape would discard.
        Q_EMIT editor->activated(3);
        processEvents();
        const CSVImportReviewResolution decided = view->state().resolution();
        ASSERT_FALSE(decided.entryClassOverrides.isEmpty());

        QWidget *target = view;
        if (c.open != Open::nothing) {
            editor = clickPicker(view, 0, 5);
            ASSERT_TRUE(editor);
            editor->setFocus();
            target = editor;
            if (c.open == Open::pickerList) {
                editor->showPopup();
                processEvents();
                ASSERT_TRUE(QApplication::activePopupWidget());
                target = QApplication::activePopupWidget();
            }
        }
        // Through the window that holds the keyboard, as the platform delivers it.
        QTest::keyClick(target->window()->windowHandle(), Qt::Key_Escape);
        processEvents();
        EXPECT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().contains(view), c.windowStays);
        EXPECT_EQ(!guard.isNull(), c.windowStays);
        // guard is checked as well so a window destroyed against expectation is never touched.
        if (c.windowStays && guard) {
            EXPECT_EQ(view->state().resolution(), decided);
            if (c.open == Open::pickerList) {
                EXPECT_FALSE(QApplication::activePopupWidget());
            }
            delete view;
            processEvents();
        }
    }
}

// A double click on any cell of a Needs Review line, a picker cell too, opens the row resolver
// and no picker; on a line in another state it opens nothing but a picker cell's own picker.
TEST_F(CSVImportWindowsTest, ADoubleClickOnAPickerCellOfANeedsReviewLineOpensTheResolver)
{
    struct Case {
        const char *name;
        int row;
        int column;
        bool resolver;
    };
    const QList<Case> cases = {
        {"picker cell of a Needs Review line", 1, 4, true},
        {"text cell of a Needs Review line", 1, 1, true},
        {"text cell of a New line", 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VelorineCSVImportPreviewView *view =
            open({QStringLiteral("Dawn,Salon,,,Nature"), QStringLiteral("Mist,Salon,,,,,Acc")});
        ASSERT_TRUE(view);
        view->show();
        QApplication::setActiveWindow(view);
        processEvents();
        QTableView *table = view->table();
        // Through the window, as the platform delivers it: each click goes to the widget under it.
        const QPoint point = table->viewport()->mapTo(view, cellRect(view, c.row, c.column).center());
        QTest::mouseDClick(view->windowHandle(), Qt::LeftButton, {}, point);
        // Waits past the double-click interval so any picker that a single click would open has
        // had its chance to appear.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        processEvents();
        ASSERT_EQ(view->resolver() != nullptr, c.resolver);
        if (c.resolver) {
            EXPECT_FALSE(table->findChild<QComboBox *>());
            EXPECT_EQ(view->resolver()->windowTitle(), QStringLiteral("Resolve CSV Row 3"));
        }
        delete view;
        processEvents();
    }
}

// Return on a line's text cell does what a double click does: the resolver of a Needs Review line,
// nothing on a line in another state.
TEST_F(CSVImportWindowsTest, ReturnOnALineOpensWhatADoubleClickOpens)
{
    const struct {
        int row;
        bool resolver;
    } cases[] = {{1, true}, {0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        VelorineCSVImportPreviewView *view =
            open({QStringLiteral("Dawn,Salon,,,Nature"), QStringLiteral("Mist,Salon,,,,,Acc")});
        ASSERT_TRUE(view);
        Keyboard::activate(view);
        auto *table = static_cast<ControlCellTable *>(view->table());
        table->setFocus(Qt::OtherFocusReason);
        // Column 1 is a text cell, so Return acts on the line, not on a picker.
        table->setCurrentIndex(table->model()->index(c.row, 1));
        Keyboard::press(view, Qt::Key_Return);
        processEvents();
        EXPECT_EQ(view->resolver() != nullptr, c.resolver);
        if (c.resolver) {
            EXPECT_EQ(view->resolver()->windowTitle(), QStringLiteral("Resolve CSV Row 3"));
        }
        delete view;
        processEvents();
    }
}

TEST_F(CSVImportWindowsTest, ResolverControlsWriteTheirDecisions)
{
    SalonModel::Fields twin;
    // Three salons share the name "Twin", with ids a, b and c, so the name matches more than one
    // salon and must be chosen from a list.
    for (const char *id : {"a", "b", "c"}) {
        twin.id = QString::fromLatin1(id);
        twin.name = QStringLiteral("Twin");
        container->mainContext().insert(SalonModel::create(twin));
    }
    ASSERT_FALSE(container->mainContext().save());
    VelorineCSVImportPreviewView *view = open({
        QStringLiteral("Dawn,Twin,,<b>x</b>,Colour,,,twelve"),
        QStringLiteral("Mist,Salon,,,Colour"),
        QStringLiteral("Fog,Salon,,,Colour"),
    });
    ASSERT_TRUE(view);
    CSVImportRowResolverView *resolver = resolverOfFirstLine(view);
    ASSERT_TRUE(resolver);
    // With a salon picker offered, no free-text salon name field is shown.
    EXPECT_FALSE(resolver->salonNameField());
    ASSERT_TRUE(resolver->salonPicker() && resolver->countryPicker() && resolver->scoreField());
    for (const QLabel *label : resolver->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The issue line is drawn as plain text.
    const auto *issues = resolver->findChild<WrappingText *>(QStringLiteral("issueLine"));
    ASSERT_TRUE(issues);
    EXPECT_TRUE(issues->text().contains(QStringLiteral("Country not recognised: <b>x</b>")));
    // The picker has five rows; its last row, index 4, keeps the salon as new.
    EXPECT_EQ(resolver->salonPicker()->count(), 5);
    EXPECT_EQ(resolver->salonPicker()->itemText(4), QStringLiteral("Keep as new salon"));
    EXPECT_EQ(resolver->scoreField()->text(), QStringLiteral("twelve"));

    // Typing "x", clearing, then " 12 " stores the score 12; the surrounding spaces are ignored.
    QTest::keyClicks(resolver->scoreField(), QStringLiteral("x"));
    resolver->scoreField()->clear();
    QTest::keyClicks(resolver->scoreField(), QStringLiteral(" 12 "));
    const QUuid id = view->state().analysedRow(0).id;
    EXPECT_EQ(view->state().resolution().scoreOverrides.value(id), 12);

    QCheckBox *mapping = resolver->classMappingCheckbox();
    ASSERT_TRUE(mapping);
    // The count, 3, covers all three lines whose class reads "Colour".
    EXPECT_EQ(mapping->text(), QStringLiteral("Apply this class mapping to all 3 unresolved \"Colour\" rows"));
    mapping->click();
    // Ticking the box alone stores nothing; a class has to be picked.
    EXPECT_TRUE(view->state().resolution().entryClassOverrides.isEmpty());
    // Row 2 of the class picker is Nature, and with the box ticked it reaches all three lines.
    Q_EMIT resolver->entryClassPicker()->activated(2);
    processEvents();
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(view->state().resolution().entryClassOverrides.value(view->state().analysedRow(line).id),
                  EntryClass::nature);
    mapping->click();
    EXPECT_TRUE(view->state().resolution().bulkMappings.isEmpty());
    EXPECT_EQ(cellText(view, 1, 4), QStringLiteral("Nature"));

    resolver->salonPicker()->setCurrentIndex(2);
    // Index 2 of the salon picker is the salon whose id is "b".
    Q_EMIT resolver->salonPicker()->activated(2);
    EXPECT_EQ(view->state().resolution().salonChoices.value(id).candidate.id, QStringLiteral("b"));
    const CSVImportReviewResolution before = view->state().resolution();
    resolver->doneButton()->click();
    processEvents();
    EXPECT_FALSE(view->resolver());
    EXPECT_EQ(view->state().resolution(), before);
}

TEST_F(CSVImportWindowsTest, ACompletedImportClosesTheWindowAndACancelledOneKeepsItsDecisions)
{
    VelorineCSVImportPreviewView *view = open({QStringLiteral("Dawn,Salon,,,,,Acc"), QStringLiteral("Mist,Salon,,,Nature")});
    ASSERT_TRUE(view);
    view->show();
    processEvents();
    auto *editor = clickPicker(view, 0, 4);
    ASSERT_TRUE(editor);
    Q_EMIT editor->activated(3);
    processEvents();

    // The first alert is answered with Cancel, and the window and its one override survive with
    // nothing stored.
    alerts.answers = {1};
    view->importButton()->click();
    processEvents();
    ASSERT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().size(), 1);
    EXPECT_EQ(view->state().resolution().entryClassOverrides.size(), 1);
    EXPECT_EQ(storedEntries(), 0);

    // Both alerts are answered with their first button; the import completes, stores one entry and
    // closes the window.
    alerts.answers = {0, 0};
    view->importButton()->click();
    processEvents();
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
    EXPECT_EQ(storedEntries(), 1);
    EXPECT_EQ(alerts.requests.last().message, QStringLiteral("Velorine CSV Import Complete"));
}

TEST_F(CSVImportWindowsTest, ATypedClosingDateIsTheOneTheResolutionHolds)
{
    VelorineCSVImportPreviewView *view = open({QStringLiteral("Hail,Salon,bad,,Nature")});
    ASSERT_TRUE(view);
    view->show();
    processEvents();
    view->table()->selectRow(0);
    view->resolveButton()->click();
    ASSERT_TRUE(view->resolver());
    DateField *field = view->resolver()->closingDatePicker();
    ASSERT_TRUE(field);
    processEvents();
    field->setFocus();
    const QUuid row = view->state().analysedRow(0).id;
    // Types over each section of the date field. The callback reads the stored override as a local
    // date, or an invalid QDate when none is stored.
    TypedDates::typeOverEverySection(field, [view, row] {
        const auto stored = view->state().resolution().closingDateOverrides.value(row);
        return stored ? stored->toLocalTime().date() : QDate();
    });
}

// A Needs Review line resolved from the keyboard alone: Tab reaches its pickers, Space and F2 open
// them, their lists take the arrows and Return, and Tab then leaves the table.
TEST_F(CSVImportWindowsTest, ANeedsReviewLineIsResolvedWithTheKeyboardAlone)
{
    VelorineCSVImportPreviewView *view = open({QStringLiteral("Dawn,Salon,,,,,Acc")});
    ASSERT_TRUE(view);
    Keyboard::activate(view);
    auto *table = static_cast<ControlCellTable *>(view->table());
    // Into the table with Tab from the button before it in the window's cycle.
    view->closeButton()->setFocus(Qt::OtherFocusReason);
    Keyboard::press(view, Qt::Key_Tab);
    ASSERT_TRUE(table->hasFocus()) << Keyboard::describe(Keyboard::target(view));
    // The first Tab stop is the class picker in column 4, not a text cell.
    EXPECT_EQ(table->currentIndex(), table->model()->index(0, 4)) << "Tab arrives on the first picker";

    Keyboard::press(view, Qt::Key_Space);
    QTRY_VERIFY(QApplication::activePopupWidget());
    // Three Downs from "Choose" reach Nature, the same row 3 activated in the tests above.
    for (int step = 0; step < 3; ++step)
        Keyboard::press(view, Qt::Key_Down);
    Keyboard::press(view, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(cellText(view, 0, 4), QStringLiteral("Nature"));
    ASSERT_TRUE(table->hasFocus());

    Keyboard::press(view, Qt::Key_Tab);
    EXPECT_EQ(table->currentIndex(), table->model()->index(0, 5));
    // F2 opens a picker just as Space does.
    Keyboard::press(view, Qt::Key_F2);
    QTRY_VERIFY(QApplication::activePopupWidget());
    Keyboard::press(view, Qt::Key_Down);
    Keyboard::press(view, Qt::Key_Down);
    Keyboard::press(view, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(cellText(view, 0, 8), QStringLiteral("New"));
    EXPECT_TRUE(view->importButton()->isEnabled());

    Keyboard::press(view, Qt::Key_Tab);
    // After the last picker, Tab moves on to the next widget outside the table.
    EXPECT_FALSE(table->hasFocus()) << "Tab leaves the table after its last picker";
}

// One click opens the picker of a line that was not selected, with its list shown.
TEST_F(CSVImportWindowsTest, OneClickOpensThePickerOfAnotherLine)
{
    VelorineCSVImportPreviewView *view = open({QStringLiteral("Dawn,Salon,,,,,Acc"), QStringLiteral("Mist,Salon,,,,,Acc")});
    ASSERT_TRUE(view);
    Keyboard::activate(view);
    view->table()->selectRow(0);
    // Row 0 is selected, yet a single click on row 1's picker opens it with its list shown and
    // makes row 1 current.
    QComboBox *editor = clickPicker(view, 1, 4);
    ASSERT_TRUE(editor);
    QTRY_VERIFY(QApplication::activePopupWidget());
    EXPECT_EQ(view->table()->currentIndex().row(), 1);
}

TEST_F(CSVImportWindowsTest, TheResolversIssueLineBreaksAWordLongerThanTheSheetAndShowsEveryLine)
{
    // One 126-character word, "Landscape" nine letters times 14, used as the entry class so it
    // lands in the issue line.
    const QString word = QStringLiteral("Landscape").repeated(14);
    VelorineCSVImportPreviewView *view = open({QStringLiteral("Dawn,Salon,,,") + word});
    ASSERT_TRUE(view);
    CSVImportRowResolverView *resolver = resolverOfFirstLine(view);
    ASSERT_TRUE(resolver);
    const auto *issues = resolver->findChild<WrappingText *>(QStringLiteral("issueLine"));
    ASSERT_TRUE(issues);
    ASSERT_TRUE(issues->text().contains(word));
    // Inside the sheet's margins, as high as its lines, and every line more than one.
    EXPECT_LE(issues->mapTo(resolver, QPoint(issues->width(), 0)).x(), resolver->width() - 18);
    EXPECT_GE(issues->height(), issues->heightForWidth(issues->width()));
    EXPECT_GT(issues->heightForWidth(issues->width()), 2 * issues->fontMetrics().lineSpacing());
    // The Done button's bottom edge stays inside the sheet, so growing the issue line pushes
    // nothing out of view.
    EXPECT_LE(resolver->doneButton()->mapTo(resolver, QPoint(0, resolver->doneButton()->height())).y(),
              resolver->height());
}
