#include "import/VelorineCSVImportPreviewView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "import/CSVImportPickerDelegate.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/CSVImportRowResolverView.h"
#include "platform/ControlCellTable.h"
#include "import/CellPicker.h"
#include "import/ImportStateBadge.h"
#include "import/ImportSummarySection.h"
#include "platform/CurrentRowSelection.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

namespace {

QLabel *plainLabel(const QString &text, TextStyle style, TextColor color,
                   std::optional<QFont::Weight> weight = std::nullopt)
{
    QLabel *label = TextStyles::label(text, style, color, weight);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *padded(QLayout *layout, int horizontal, int vertical)
{
    auto *widget = new QWidget;
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    widget->setLayout(layout);
    return widget;
}

} // namespace

VelorineCSVImportPreviewView::VelorineCSVImportPreviewView(CSVImportAnalysisResult result, CloseAction closeAction,
                                                           ImportAction importAction, QWidget *parent)
    : QWidget(parent), m_state(std::move(result)), m_closeAction(std::move(closeAction)),
      m_importAction(std::move(importAction))
{
    setWindowTitle(QStringLiteral("Velorine CSV Import Preview"));
    setMinimumSize(980, 600);
    resize(1180, 720);

    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    // Header
    auto *header = new QVBoxLayout;
    header->setSpacing(6);
    header->addWidget(plainLabel(QStringLiteral("Velorine CSV Import Preview"), TextStyle::title2, TextColor::primary,
                                 QFont::DemiBold));
    header->addWidget(plainLabel(m_state.fileName(), TextStyle::body, TextColor::secondary));
    if (!m_state.ignoredColumnsText().isEmpty())
        header->addWidget(plainLabel(m_state.ignoredColumnsText(), TextStyle::caption, TextColor::secondary));
    content->addWidget(padded(header, 18, 18));
    content->addWidget(TextStyles::divider());

    // Summary
    m_summary = summarySection(importSummaryCounts(m_state.effectiveResult().summary));
    content->addWidget(m_summary);
    content->addWidget(TextStyles::divider());

    // Table
    m_model = new CSVImportPreviewTableModel(
        m_state, [this](CSVPreviewField field, qsizetype line, int index) { choose(field, line, index); }, this);
    auto *table = new ControlCellTable;
    m_table = table;
    m_table->setModel(m_model);
    // A picker cell is a control the keyboard reaches with Tab and opens with F2, Space or Return.
    table->setControlCount([](const QModelIndex &index) {
        return index.data(CSVImportPreviewTableModel::isPickerRole).toBool() ? 1 : 0;
    });
    table->setPressAction([this](const QModelIndex &index, int) { m_table->edit(index); });
    m_table->setItemDelegate(new CSVImportPickerDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The line Return resolves is the selected one that "Resolve…" resolves.
    CurrentRowSelection::install(m_table);
    m_table->setAlternatingRowColors(true);
    m_table->setSortingEnabled(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setToolTip(QStringLiteral("Double-click a Needs Review row to resolve it"));
    m_table->verticalHeader()->hide();
    // Room for three lines of text, the most the Issue / Note cells show (two in the title and
    // salon cells).
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() * 3 + 10);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setMinimumSectionSize(1);
    columns->setSectionsMovable(false);
    content->addWidget(m_table, 1);
    m_fitter = new TableViewColumnFitter(*m_table, fittedColumns());
    connect(columns, &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { keepLeastWidths(column, newSize); });
    content->addWidget(TextStyles::divider());

    // A click on a picker cell of a Needs Review line opens the picker once it is clear that no
    // double click follows: a picker opened at once would take the second click, and a double click
    // on such a line opens the row resolver whichever cell it lands on. On other lines it opens at once.
    m_pickerTimer = new QTimer(this);
    m_pickerTimer->setSingleShot(true);
    connect(m_pickerTimer, &QTimer::timeout, this, [this] {
        if (m_pendingPicker.isValid())
            m_table->edit(m_pendingPicker);
        m_pendingPicker = QPersistentModelIndex();
    });
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!index.data(CSVImportPreviewTableModel::isPickerRole).toBool())
            return;
        if (!m_state.opensResolverOnDoubleClick(index.row())) {
            m_table->edit(index);
            return;
        }
        m_pendingPicker = index;
        m_pickerTimer->start(QApplication::doubleClickInterval());
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!m_state.opensResolverOnDoubleClick(index.row()))
            return;
        m_pickerTimer->stop();
        m_pendingPicker = QPersistentModelIndex();
        openResolverForLine(index.row());
    });
    TourMarkers::declareKeys(m_table, TourMarkers::Pointer::doubleClick, QKeySequence(Qt::Key_Return));
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });

    // Footer
    auto *footer = new QHBoxLayout;
    footer->addWidget(plainLabel(QStringLiteral("Preview only. No Velorine records are created, changed, deleted, "
                                                "backed up, or saved in this phase."),
                                 TextStyle::caption, TextColor::secondary),
                      1);
    m_resolveButton = new QPushButton(QStringLiteral("Resolve…"));
    m_importButton = new QPushButton(QStringLiteral("Import Ready Records…"));
    m_closeButton = new QPushButton(QStringLiteral("Close"));
    footer->addWidget(m_resolveButton);
    footer->addWidget(m_importButton);
    footer->addWidget(m_closeButton);
    content->addWidget(padded(footer, 18, 18));

    connect(m_resolveButton, &QPushButton::clicked, this, [this] { resolveSelectedRow(); });
    connect(m_importButton, &QPushButton::clicked, this, [this] { importResolvedResult(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { m_closeAction(); });

    refresh();
    m_fitter->measure();
}

VelorineCSVImportPreviewView::~VelorineCSVImportPreviewView()
{
    // A picker still open is dropped unstored while the review it writes to is alive: left to the
    // widget's own teardown, its losing the focus would store into a review already destroyed.
    m_table->reset();
}

void VelorineCSVImportPreviewView::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Close" only when nothing inside took it: an open picker list or picker closes
    // first, and the window stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_closeAction();
        return;
    }
    // Return on a line, where no picker takes it, opens the line's resolver as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_table->hasFocus()
        && m_table->currentIndex().isValid()) {
        openResolverForLine(m_table->currentIndex().row());
        return;
    }
    QWidget::keyPressEvent(event);
}

QLabel *VelorineCSVImportPreviewView::summaryCount(const QString &caption) const
{
    return m_summary->countLabel(caption);
}

void VelorineCSVImportPreviewView::choose(CSVPreviewField field, qsizetype line, int index)
{
    m_state.choosePickerOption(field, line, index);
    m_model->refresh();
    refresh();
    // The option chosen may be wider than the column.
    for (int column = 0; column < CSVImportPreviewTableModel::columnCount_; ++column) {
        if (CSVImportPreviewTableModel::field(column) == field)
            m_fitter->measureCell(m_model->index(int(line), column));
    }
}

void VelorineCSVImportPreviewView::setResolution(const CSVImportReviewResolution &resolution)
{
    m_state.setResolution(resolution);
    m_model->refresh();
    refresh();
}

void VelorineCSVImportPreviewView::refresh()
{
    m_summary->setCounts(importSummaryCounts(m_state.effectiveResult().summary));
    m_resolveButton->setEnabled(m_state.canResolveSelection());
    m_importButton->setEnabled(m_state.canImport());
}

void VelorineCSVImportPreviewView::selectionChanged()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        m_state.setSelection(std::nullopt);
    else
        m_state.setSelection(m_state.analysedRow(rows.first().row()).id);
    m_resolveButton->setEnabled(m_state.canResolveSelection());
}

void VelorineCSVImportPreviewView::keepLeastWidths(int column, int newSize)
{
    if (m_fitter->isFitting())
        return;
    // A column the user drags narrower stops at its least width: a naming column at its minimum,
    // a short column at what its texts need.
    const bool fills = column == CSVImportPreviewTableModel::image || column == CSVImportPreviewTableModel::salon
                       || column == CSVImportPreviewTableModel::issue;
    const int least = fills ? CSVImportPreviewTableModel::minimumWidth(column) : m_fitter->neededWidths().value(column);
    if (newSize < least)
        m_table->horizontalHeader()->resizeSection(column, least);
}

QList<TableViewColumnFitter::Column> VelorineCSVImportPreviewView::fittedColumns() const
{
    // The Image, Salon and Issue / Note columns name the thing and take the width the others
    // leave, down to their minimums, wrapping onto their lines; the others take what their texts,
    // pickers and badges need.
    QList<TableViewColumnFitter::Column> columns;
    for (int column = 0; column < CSVImportPreviewTableModel::columnCount_; ++column) {
        TableViewColumnFitter::Column shape;
        shape.fills = column == CSVImportPreviewTableModel::image || column == CSVImportPreviewTableModel::salon
                      || column == CSVImportPreviewTableModel::issue;
        if (shape.fills) {
            shape.minimum = CSVImportPreviewTableModel::minimumWidth(column);
            shape.maximumLines = CSVImportPickerDelegate::maximumLines(column);
        }
        // The Salon's name and the issues are cut on purpose past their lines (shown whole in the
        // tooltip): they give way before the table scrolls sideways.
        shape.givesWayFirst = column == CSVImportPreviewTableModel::salon || column == CSVImportPreviewTableModel::issue;
        // A badge takes the room of its widest state, which the corrections never change; a picker
        // the room of the option it shows, and more when the user chooses a wider one.
        if (column == CSVImportPreviewTableModel::importStatus) {
            int widest = 0;
            for (int state = 0; state < int(allCases<CSVImportState>().size()); ++state)
                widest = std::max(widest, importStateBadgeSize(state, m_table->font()).width());
            // The badge stands 4 pixels in from each side, and a pixel either side for rounding.
            shape.cellWidth = [widest](const QModelIndex &, int) { return widest + 8 + 2; };
        } else if (CSVImportPreviewTableModel::field(column)) {
            shape.cellWidth = [this](const QModelIndex &cell, int textWidth) {
                // The picker stands 2 pixels in from each side.
                return cell.data(CSVImportPreviewTableModel::isPickerRole).toBool() ? cellPickerWidth(textWidth, m_table) + 4
                                                                                     : textWidth;
            };
        }
        columns.append(shape);
    }
    return columns;
}

void VelorineCSVImportPreviewView::resolveSelectedRow()
{
    if (const auto line = m_state.selectedLine(); line && m_state.canResolveSelection())
        openResolver(*line);
}

void VelorineCSVImportPreviewView::openResolverForLine(int line)
{
    if (m_state.opensResolverOnDoubleClick(line))
        openResolver(line);
}

void VelorineCSVImportPreviewView::openResolver(qsizetype line)
{
    if (m_resolver)
        return;
    m_resolver = new CSVImportRowResolverView(m_state.analysedRow(line), m_state.result().rows, m_state.resolution(),
                                              this);
    connect(m_resolver, &CSVImportRowResolverView::resolutionChanged, this,
            [this](const CSVImportReviewResolution &resolution) { setResolution(resolution); });
    connect(m_resolver, &QDialog::finished, m_resolver, &QObject::deleteLater);
    m_resolver->open();
}

bool VelorineCSVImportPreviewView::importResolvedResult()
{
    if (!m_state.canImport())
        return false;
    return m_importAction(m_state.effectiveResult());
}

void VelorineCSVImportPreviewView::setUnsavedWorkRegistry(UnsavedWorkRegistry *registry, AlertPresenter *alerts)
{
    m_session.registerWith(registry, alerts, *this);
}

void VelorineCSVImportPreviewView::closeAfterImport()
{
    m_session.markSettled();
    close();
}

void VelorineCSVImportPreviewView::closeEvent(QCloseEvent *event)
{
    m_session.closing(event);
}

bool VelorineCSVImportPreviewView::hasUnsavedChanges() const
{
    // A closed window waiting to be deleted holds nothing.
    return isVisible() && !m_session.isSettled() && m_state.hasDecisions();
}

QString VelorineCSVImportPreviewView::unsavedChangesSubject() const
{
    return QStringLiteral("the decisions in the CSV import review of “") + m_state.fileName() +
           QStringLiteral("”");
}

bool VelorineCSVImportPreviewView::saveUnsavedChanges(AlertPresenter &)
{
    // Without a ready record the import says so in its own alert.
    return m_importAction(m_state.effectiveResult());
}

void VelorineCSVImportPreviewView::discardUnsavedChanges()
{
    m_session.markSettled();
    m_closeAction();
}
