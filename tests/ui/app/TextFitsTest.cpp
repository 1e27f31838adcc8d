/*
 * Checks that the texts a user must read fit in the space the windows give them when the main
 * window is 1400 by 760, first at the application's default font size and then at 12 points. Each
 * measuring function builds nothing itself: it steers a MainWindow made over a seeded career to
 * one view, settles the layouts and returns Fit records that pair what a text needs with what it
 * is given. The test expects needed to be at most given for every record. A measurer that cannot
 * reach its widget returns a single Fit of 1 against 0, so the expectation fails and its message
 * names what was not found.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <functional>

#include "app/MainWindow.h"
#include "distinctions/browsers/HistoryTable.h"
#include "distinctions/browsers/ImageRowDelegate.h"
#include "distinctions/browsers/ImageRowListModel.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/shared/DashboardCard.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/league/ImageLeagueTableView.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "import/CSVImportPickerDelegate.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/CSVImportRowResolverView.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ElidingComboBox.h"
#include "platform/ShrinkingLabel.h"
#include "platform/TextStyle.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntriesTableView.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonStatisticsPanel.h"
#include "salons/SalonsView.h"
#include "store/ModelContext.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

// What a text needs (a width or a height in pixels) against what the window gives it.
struct Fit {
    // Names the text or the measure in the failure message; for many records it is the text
    // itself.
    QString what;
    // Pixels of width or height, or a count of characters or lines, in the same unit as given.
    int needed = 0;
    int given = 0;
};

// Runs four rounds of delivering deferred deletions and then the other pending events, since a
// layout or a deletion handled in one round can post more work that only takes effect in the next.
void settleLayouts()
{
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Every date in the career falls at noon UTC on the given day.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), Qt::UTC);
}

// A career with eligible, excluded and ranked FIAP results: one image accepted at thirteen salons
// with two medals, eleven more accepted once, and results that the FIAP audit leaves out.
void addCareer(ModelContext &context)
{
    // S0 to S12: even numbers are in Wales and odd ones in France, and the closing month is 1 + i
    // % 12, so S12 (12 % 12 = 0) closes in January, like S0.
    QList<SalonModel *> salons;
    for (int i = 0; i < 13; ++i) {
        auto salon = SalonModel::create({.id = QStringLiteral("S%1").arg(i),
                                         .name = QStringLiteral("International Salon of Photographic Art %1").arg(i),
                                         .countryValue = i % 2 ? QStringLiteral("France") : QStringLiteral("Wales"),
                                         .closingDate = day(2025, 1 + i % 12, 3),
                                         .hasFIAPPatronage = true,
                                         .fiapReference = QStringLiteral("2025/%1").arg(100 + i),
                                         .iaapTypeValue = QStringLiteral("International"),
                                         .hasGPUPatronage = true});
        salons.append(salon.get());
        context.insert(salon);
    }
    // A FIAP salon without a country: its results are excluded.
    auto nowhere = SalonModel::create({.id = QStringLiteral("SX"), .name = QStringLiteral("Salon Without A Country Given"),
                                       .closingDate = day(2025, 4, 4), .hasFIAPPatronage = true,
                                       .fiapReference = QStringLiteral("2025/999")});
    // The raw pointer is taken before the insert so the entries below can name this salon.
    SalonModel *excludedSalon = nowhere.get();
    context.insert(nowhere);
    // Each entry is in the class Open Colour with image type PI and the given status; it has no
    // score and no entry date.
    const auto entry = [&context](const QString &id, ImageModel *image, SalonModel *salon, const QString &status) {
        auto record = EntryModel::create({.id = id,
                                          .entryClassValue = QStringLiteral("Open Colour"),
                                          .statusValue = status,
                                          .imageTypeValue = QStringLiteral("PI"),
                                          .image = image,
                                          .salon = salon});
        context.insert(record);
    };
    for (int i = 0; i < 12; ++i) {
        auto image = ImageModel::create({.id = QStringLiteral("I%1").arg(i), .title = QStringLiteral("Harbour Light %1").arg(i)});
        ImageModel *shown = image.get();
        context.insert(image);
        // Image I0 is entered at all thirteen salons; I1 to I11 are each entered once, at
        // salons[0] only, since s never passes 0 for them.
        const int accepted = i == 0 ? 13 : 1;
        // I0's entries at S0 and S1 (s < 2) are FIAP Gold Medals, which makes the two medals;
        // every other entry is an Acceptance.
        for (int s = 0; s < accepted; ++s)
            entry(QStringLiteral("E%1-%2").arg(i).arg(s), shown, salons[s],
                  i == 0 && s < 2 ? QStringLiteral("FIAP Gold Medal") : QStringLiteral("Acceptance"));
        // Every image also gets one acceptance at the salon without a country, so twelve results
        // fall under the audit's exclusion.
        entry(QStringLiteral("X%1").arg(i), shown, excludedSalon, QStringLiteral("Acceptance"));
    }
}

class TextFitsTest : public ::testing::Test
{
protected:
    // CSV preview windows are listed by the coordinator, not owned by the main window, so they are
    // deleted here; settling afterwards carries out the deferred deletions before the next case
    // builds its windows.
    void TearDown() override
    {
        for (QWidget *window : VelorineCSVImportCoordinator::openPreviewWindows())
            delete window;
        settleLayouts();
    }

    // The main window at its default size over the career, on the section asked for.
    std::unique_ptr<MainWindow> mainWindow(TestServices &app)
    {
        // The career is added and saved before the window is built, so every view opens over the
        // same records.
        addCareer(app.container->mainContext());
        EXPECT_FALSE(app.container->mainContext().save());
        auto window = std::make_unique<MainWindow>(app.services());
        // This is the window size the test's name calls the default.
        window->resize(1400, 760);
        window->show();
        settleLayouts();
        return window;
    }

    // The Reason column is the last of the history's column spans, each a start and a width, so
    // its right edge is start plus width; it must lie inside the list's viewport. The excluded
    // image list's container, two parents up, must be at least 270 wide.
    static QList<Fit> fiapExcludedReasons(TestServices &app, MainWindow &window)
    {
        app.navigation.openDistinction(AppDistinctionSection::fiap);
        settleLayouts();
        auto *review = window.findChild<FIAPEmbeddedRecordsReview *>();
        if (!review || !review->excludedHistory())
            return {{QStringLiteral("the FIAP review's excluded history"), 1, 0}};
        review->selectTab(FIAPEmbeddedReviewTab::excluded);
        settleLayouts();
        HistoryTable *history = review->excludedHistory();
        const auto reason = history->columnSpans().back();
        return {{QStringLiteral("the Reason column's right edge"), reason.first + reason.second,
                 history->list()->viewport()->width()},
                {QStringLiteral("the excluded image list's ideal width"), 270,
                 review->excludedList()->parentWidget()->parentWidget()->width()}};
    }

    // Each caption in the ranking is measured in the caption text style against the width the row
    // delegate gives text at the viewport's width, which depends on the row's count.
    static QList<Fit> leagueCaptions(TestServices &app, MainWindow &window)
    {
        app.navigation.openDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
        settleLayouts();
        auto *league = window.findChild<ImageLeagueTableView *>();
        if (!league)
            return {{QStringLiteral("the league table"), 1, 0}};
        ImageRowListView *ranking = league->ranking();
        const auto *delegate = static_cast<const ImageRowDelegate *>(ranking->itemDelegate());
        const QFontMetrics caption(TextStyles::font(TextStyle::caption));
        QList<Fit> fits;
        for (const ImageRow &row : ranking->rowModel().rows())
            fits.append({row.caption, caption.horizontalAdvance(row.caption),
                         delegate->textWidth(ranking->viewport()->width(), row.count)});
        return fits;
    }

    // The GPU records browser's image list, like the FIAP review's, must have a container at least
    // 270 wide.
    static QList<Fit> recordsBrowserList(TestServices &app, MainWindow &window)
    {
        app.navigation.openDistinction(AppDistinctionSection::gpu);
        settleLayouts();
        auto *browser = window.findChild<RecordsBrowser *>();
        if (!browser)
            return {{QStringLiteral("the GPU records browser"), 1, 0}};
        return {{QStringLiteral("the image list's ideal width"), 270,
                 browser->imageList()->parentWidget()->parentWidget()->width()}};
    }

    // Each visible shrinking label on the FIAP card must have the height its text needs at its
    // width, and must show every character: shownText at the label's width is compared by length
    // with the full text, so any elision shows up as fewer characters.
    static QList<Fit> fiapCardValues(TestServices &app, MainWindow &window)
    {
        app.navigation.openDistinction(AppDistinctionSection::fiap);
        settleLayouts();
        auto *card = window.findChild<FIAPProgressCardView *>();
        if (!card)
            return {{QStringLiteral("the FIAP card"), 1, 0}};
        QList<Fit> fits;
        for (const ShrinkingLabel *label : card->dashboardCard()->findChildren<ShrinkingLabel *>()) {
            if (!label->isVisible())
                continue;
            fits.append({label->text(), label->heightForWidth(label->width()), label->height()});
            // Whole, not cut: a cut text shows fewer characters than it has.
            fits.append({label->text() + QStringLiteral(" (characters shown)"), int(label->text().size()),
                         int(label->shownText(label->width()).size())});
        }
        // The award button beside the awarded distinction stays whole.
        QPushButton *award = card->awardButton();
        // The award button's preferred width must fit the width it was given.
        fits.append({award->text(), award->sizeHint().width(), award->width()});
        return fits;
    }

    // Opens a blank salon draft and walks up from its statistics panel to the first enclosing
    // scroll area. With no detail view the panel is null, the walk never starts, and the
    // missing-inspector record is returned. The content's minimum width must fit the viewport.
    static QList<Fit> blankDraftStatistics(TestServices &, MainWindow &window)
    {
        auto *salons = window.findChild<SalonsView *>();
        if (!salons)
            return {{QStringLiteral("the Salons section"), 1, 0}};
        salons->section().makeNewSalonDraft();
        settleLayouts();
        SalonStatisticsPanel *panel = salons->detailView() ? salons->detailView()->statisticsPanel() : nullptr;
        QScrollArea *inspector = nullptr;
        for (QWidget *step = panel; step && !inspector; step = step->parentWidget())
            inspector = qobject_cast<QScrollArea *>(step);
        if (!inspector)
            return {{QStringLiteral("the draft's statistics inspector"), 1, 0}};
        return {{QStringLiteral("the inspector's content width"), inspector->widget()->minimumSizeHint().width(),
                 inspector->viewport()->width()}};
    }

    // The entries table of the salon with thirteen entries: the image titles and every short
    // column whole.
    static QList<Fit> salonEntries(TestServices &app, MainWindow &window)
    {
        // The thumbnail and padding are added to each cell's text width. For example, column 0
        // takes 8 + 36 + 9 + 4 = 57, plus 12 when it is not the last column, which gives 69; a
        // middle column takes 8 + 12 = 20, and the last column takes 8. The column widths must add
        // up to no more than the viewport.
        auto *salons = window.findChild<SalonsView *>();
        if (!salons)
            return {{QStringLiteral("the Salons section"), 1, 0}};
        // The Salons section is made current before S0 is selected, so its detail view and entries
        // table are the ones laid out.
        app.navigation.setSelectedSection(AppSection::salons);
        salons->section().select(QStringLiteral("S0"));
        settleLayouts();
        auto *table = window.findChild<SalonEntriesTableView *>();
        if (!table || table->model()->rowCount() == 0)
            return {{QStringLiteral("the entries table"), 1, 0}};
        const QFontMetrics cells(table->font());
        QList<Fit> fits;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            // The Image cell draws the thumbnail and a gap before the title, 8 in from the left
            // and 4 from the right; every cell but the last keeps 12 on its right.
            const int chrome = (column == 0 ? 8 + 36 + 9 + 4 : 8) + (column + 1 < table->model()->columnCount() ? 12 : 0);
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QString text = table->model()->index(row, column).data().toString();
                fits.append({text, cells.horizontalAdvance(text) + chrome, table->columnWidth(column)});
            }
        }
        int total = 0;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            total += table->columnWidth(column);
        fits.append({QStringLiteral("the table's columns"), total, table->viewport()->width()});
        return fits;
    }

    // The Enter Results sheet of the salon with thirteen entries: every result a row's picker
    // offers shows whole once chosen, and so does the Status column's title above it.
    static QList<Fit> resultsPickers(TestServices &app, MainWindow &window)
    {
        // Opens Enter Results for S0 and goes through every item of the first row's status picker.
        // The text the combo box shows must have as many characters as the item. Any label reading
        // Status must be as wide as its text.
        auto *salons = window.findChild<SalonsView *>();
        if (!salons)
            return {{QStringLiteral("the Salons section"), 1, 0}};
        app.navigation.setSelectedSection(AppSection::salons);
        salons->section().select(QStringLiteral("S0"));
        settleLayouts();
        salons->detailView()->enterResults();
        settleLayouts();
        auto *sheet = salons->detailView()->findChild<SalonResultsEditorView *>();
        QComboBox *status = sheet ? sheet->statusPicker(0) : nullptr;
        if (!status)
            return {{QStringLiteral("the Enter Results sheet"), 1, 0}};
        QList<Fit> fits;
        for (int item = 0; item < status->count(); ++item) {
            status->setCurrentIndex(item);
            // Whole, not cut: a cut value shows fewer characters than it has.
            fits.append({status->currentText(), int(status->currentText().size()),
                         int(comboBoxShownText(*status).size())});
        }
        for (const QLabel *title : sheet->findChildren<QLabel *>()) {
            if (title->text() == QStringLiteral("Status"))
                fits.append(
                    {title->text(), title->fontMetrics().horizontalAdvance(title->text()), title->width()});
        }
        // The sheet is rejected so it closes without applying the choices made while measuring.
        sheet->reject();
        return fits;
    }

    // After the user chose an option in a picker and selected the row, the preview fits its
    // columns again; a header draws the titles of the selected row's columns in bold, and each
    // stays whole.
    static QList<Fit> csvTitlesAfterAChoice(TestServices &app, MainWindow &)
    {
        // Writes a two-row CSV file, queues its path as the fake file panel's answer to the open
        // request, and starts an import. The coordinator is a temporary, and the preview it opens
        // is then found through the coordinator's static list of open preview windows.
        const QString path = app.folder.filePath(QStringLiteral("choice.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {{QStringLiteral("the CSV file"), 1, 0}};
        file.write(
            "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path\n"
            "Kestrel,Moor Salon,,,,,Acceptance,,\n"
            "Heron,Moor Salon,2026-04-12,Wales,Colour,Print,Accepted,9,PID\n");
        file.close();
        app.filePanels.openAnswers.append(path);
        VelorineCSVImportCoordinator(*app.container, app.alerts, app.filePanels).start();
        settleLayouts();
        const QList<VelorineCSVImportPreviewView *> previews =
            VelorineCSVImportCoordinator::openPreviewWindows();
        if (previews.isEmpty())
            return {{QStringLiteral("the CSV preview"), 1, 0}};
        VelorineCSVImportPreviewView *preview = previews.last();
        preview->show();
        settleLayouts();
        QTableView *table = preview->table();
        QAbstractItemModel *cells = table->model();
        bool chosen = false;
        // Stops at the first picker cell offering more than one option and chooses its last
        // option. The row is selected whether or not setData accepted the choice, and the search
        // goes on until setData returns true.
        for (int row = 0; row < cells->rowCount() && !chosen; ++row) {
            for (int column = 0; column < cells->columnCount() && !chosen; ++column) {
                const QModelIndex cell = cells->index(row, column);
                const QStringList options =
                    cell.data(CSVImportPreviewTableModel::pickerOptionsRole).toStringList();
                if (cell.data(CSVImportPreviewTableModel::isPickerRole).toBool() && options.size() > 1) {
                    chosen = cells->setData(cell, int(options.size()) - 1,
                                            CSVImportPreviewTableModel::pickerIndexRole);
                    table->selectRow(row);
                }
            }
        }
        if (!chosen)
            return {{QStringLiteral("a picker choice"), 1, 0}};
        settleLayouts();
        QHeaderView *header = table->horizontalHeader();
        // The header draws the titles of the selected row's columns in bold, so each title is
        // measured in bold and given a header margin on both sides.
        QFont bold = header->font();
        bold.setBold(true);
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QList<Fit> fits;
        for (int column = 0; column < cells->columnCount(); ++column) {
            const QString title = cells->headerData(column, Qt::Horizontal).toString();
            fits.append(
                {title, QFontMetrics(bold).horizontalAdvance(title) + margin, header->sectionSize(column)});
        }
        return fits;
    }

    // A CSV file whose rows carry a 315-character class text, opened in the preview.
    static QList<Fit> csvWindows(TestServices &app, MainWindow &)
    {
        // The long class text is quoted in the CSV. Every row leaves the closing date, the score
        // and the last three columns empty.
        const QString longClass = QStringLiteral("Creative Monochrome Landscape ").repeated(10) + QStringLiteral("Nature Study");
        const QString path = app.folder.filePath(QStringLiteral("long.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {{QStringLiteral("the CSV file"), 1, 0}};
        QString text = QStringLiteral("Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,"
                                      "PSA Path,Judge,Entrant\n");
        for (int i = 0; i < 3; ++i)
            text += QStringLiteral("Fog %1,Salon,,Wales,\"%2\",PI,Accepted,,,,\n").arg(i).arg(longClass);
        file.write(text.toUtf8());
        file.close();
        app.filePanels.openAnswers.append(path);
        VelorineCSVImportCoordinator(*app.container, app.alerts, app.filePanels).start();
        settleLayouts();
        const QList<VelorineCSVImportPreviewView *> previews = VelorineCSVImportCoordinator::openPreviewWindows();
        if (previews.isEmpty())
            return {{QStringLiteral("the CSV preview"), 1, 0}};
        VelorineCSVImportPreviewView *preview = previews.last();
        QTableView *table = preview->table();
        // At its own size every column shows without sideways scrolling.
        preview->show();
        settleLayouts();
        const auto columnsWidth = [table] {
            int total = 0;
            for (int column = 0; column < table->model()->columnCount(); ++column)
                total += table->columnWidth(column);
            return total;
        };
        // The first record is taken at the preview's own size, before the resize to 1400 by 760
        // below.
        QList<Fit> ownSize{{QStringLiteral("the preview's columns at 1180 wide"), columnsWidth(), table->viewport()->width()}};
        preview->window()->resize(1400, 760);
        settleLayouts();
        const int column = CSVImportPreviewTableModel::issue;
        const QModelIndex issue = table->model()->index(0, column);
        const QFontMetrics metrics(table->font());
        QList<Fit> fits = ownSize;
        // Row 0 must be tall enough for three lines of the table font.
        fits.append({QStringLiteral("three lines of Issue / Note"), 3 * metrics.lineSpacing(), table->rowHeight(0)});
        // The issue text is broken into lines at the column width less 8, with at most 3 lines,
        // and all three must be filled. Needed 3 against the count of lines means a shorter break
        // fails.
        const CSVImportPickerDelegate::ShownLines shown = CSVImportPickerDelegate::shownLines(
            issue.data().toString(), table->font(), table->columnWidth(column) - 8, 3);
        fits.append({QStringLiteral("lines shown of a long issue"), 3, int(shown.lines.size())});

        // Selecting row 0 and resolving it opens the row resolver that the next records measure.
        table->selectRow(0);
        preview->resolveSelectedRow();
        settleLayouts();
        CSVImportRowResolverView *resolver = preview->resolver();
        if (!resolver)
            return fits << Fit{QStringLiteral("the row resolver"), 1, 0};
        // Here the resolver's width is what is needed and 520 is what is given, so the resolver
        // must be no more than 520 wide.
        fits.append({QStringLiteral("the resolver's width"), resolver->width(), 520});
        QPushButton *done = resolver->doneButton();
        // The Done button's bottom-right corner, mapped into the resolver, must lie inside the
        // resolver's width and height, so the button is not cut off.
        fits.append({done->text(), done->mapTo(resolver, QPoint(done->width(), done->height())).x(), resolver->width()});
        fits.append({done->text() + QStringLiteral(" (bottom)"), done->mapTo(resolver, QPoint(0, done->height())).y(),
                     resolver->height()});
        if (QWidget *mapping = resolver->classMappingCheckbox())
            fits.append({QStringLiteral("the bulk mapping title"), mapping->heightForWidth(mapping->width()), mapping->height()});
        for (const QLabel *label : resolver->findChildren<QLabel *>()) {
            if (label->isVisible() && label->wordWrap())
                fits.append({label->text().left(40), label->heightForWidth(label->width()), label->height()});
        }
        return fits;
    }
};

// The measurers are static members so they fit a plain function pointer. Each case gets fresh
// services and a new main window at each font size. If the default size is already 12 points,
// every case simply runs twice.
TEST_F(TextFitsTest, TextsTheUserNeedsFitAtTheDefaultWindowSizeAtTheDefaultFontAndAt12Points)
{
    const struct
    {
        const char *window;
        QList<Fit> (*measure)(TestServices &, MainWindow &);
    } cases[] = {
        {"FIAP review, Excluded tab", &TextFitsTest::fiapExcludedReasons},
        {"league table ranking captions", &TextFitsTest::leagueCaptions},
        {"GPU records browser", &TextFitsTest::recordsBrowserList},
        {"FIAP card values", &TextFitsTest::fiapCardValues},
        {"blank salon draft", &TextFitsTest::blankDraftStatistics},
        {"CSV preview and row resolver", &TextFitsTest::csvWindows},
        {"salon entries table", &TextFitsTest::salonEntries},
        {"Enter Results pickers", &TextFitsTest::resultsPickers},
        {"CSV preview titles after a choice", &TextFitsTest::csvTitlesAfterAChoice},
    };
    const QFont defaultFont = QApplication::font();
    for (const qreal points : {defaultFont.pointSizeF(), 12.0}) {
        QFont font = defaultFont;
        font.setPointSizeF(points);
        // The font is set for the whole application before any window of the case is built, so
        // every widget starts at this size.
        QApplication::setFont(font);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(points) + " pt");
            TestServices app;
            std::unique_ptr<MainWindow> window = mainWindow(app);
            const QList<Fit> fits = c.measure(app, *window);
            EXPECT_FALSE(fits.isEmpty());
            for (const Fit &fit : fits)
                EXPECT_LE(fit.needed, fit.given) << fit.what.toStdString();
            // TearDown is called after each case because the framework calls it only once, after
            // the whole body; without it, a preview opened by one case would still be open in the
            // next.
            TearDown();
        }
    }
    // The default font is restored so later tests in the same process start at their usual size.
    QApplication::setFont(defaultFont);
}

} // namespace
