#include "import/FIAPPixorooImportPreviewView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "import/CellPicker.h"
#include "import/FIAPPixorooImportCellDelegate.h"
#include "import/FIAPPixorooImportTableModel.h"
#include "import/ImportMatchState.h"
#include "import/ImportStateBadge.h"
#include "import/ImportSummarySection.h"
#include "platform/ControlCellTable.h"
#include "platform/ControlTitle.h"
#include "platform/DefaultButtonReturn.h"
#include "platform/TextStyle.h"
#include "platform/WindowPlacement.h"

using Column = FIAPPixorooImportPreviewState::Column;

namespace {

constexpr int windowWidth = 1180;
constexpr int windowHeight = 720;
constexpr int smallestWidth = 980;
constexpr int smallestHeight = 600;

} // namespace

FIAPPixorooImportPreviewView::FIAPPixorooImportPreviewView(ImportAnalysisResult result, CloseAction closeAction,
                                                           ImportAction importAction, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(std::move(result)), m_closeAction(std::move(closeAction)),
      m_importAction(std::move(importAction))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FIAPPixorooImportPreviewState::windowTitle());
    setMinimumSize(smallestWidth, smallestHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget;
    auto *headerLines = new QVBoxLayout(header);
    headerLines->setContentsMargins(18, 18, 18, 18);
    headerLines->setSpacing(6);
    headerLines->addWidget(TextStyles::label(FIAPPixorooImportPreviewState::windowTitle(), TextStyle::title2,
                                             TextColor::primary, QFont::DemiBold));
    auto *fileName = TextStyles::label(m_state.fileName(), TextStyle::body, TextColor::secondary);
    fileName->setTextFormat(Qt::PlainText);
    headerLines->addWidget(fileName);
    if (const auto worksheet = m_state.worksheetLine()) {
        auto *line = TextStyles::label(*worksheet, TextStyle::caption, TextColor::secondary);
        line->setTextFormat(Qt::PlainText);
        headerLines->addWidget(line);
    }
    layout->addWidget(header);
    layout->addWidget(TextStyles::divider());

    m_summary = summarySection(m_state.summaryCounts());
    layout->addWidget(m_summary);
    layout->addWidget(TextStyles::divider());

    auto *table = new ControlCellTable;
    m_table = table;
    m_model = new FIAPPixorooImportTableModel(m_state, this);
    m_delegate = new FIAPPixorooImportCellDelegate(m_table);
    // The pickers and boxes of a row are controls the keyboard reaches with Tab and presses with
    // F2, Space or Return.
    table->setControlCount([this](const QModelIndex &index) { return m_delegate->controlCount(index); });
    table->setPressAction([this](const QModelIndex &index, int part) { m_delegate->pressControl(index, part); });
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_delegate->rowHeight());
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setMinimumSectionSize(1);
    layout->addWidget(m_table, 1);
    layout->addWidget(TextStyles::divider());
    m_fitter = new TableViewColumnFitter(*m_table, fittedColumns(), 2 * FIAPPixorooImportCellDelegate::horizontalMargin);
    // The option chosen may be wider than the column.
    connect(m_model, &FIAPPixorooImportTableModel::cellChosen, m_fitter, &TableViewColumnFitter::measureCell);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(18, 18, 18, 18);
    auto *note = TextStyles::label(FIAPPixorooImportPreviewState::footerNote(), TextStyle::caption, TextColor::secondary);
    footer->addWidget(note, 1);
    m_importButton = new QPushButton(ControlTitle::literal(FIAPPixorooImportPreviewState::importButtonTitle()));
    // Return that no control of the window takes imports, as the button drawn as the default says.
    DefaultButtonReturn::install(this, m_importButton);
    m_closeButton = new QPushButton(ControlTitle::literal(QStringLiteral("Close")));
    footer->addWidget(m_importButton);
    footer->addWidget(m_closeButton);
    layout->addLayout(footer);

    connect(m_model, &FIAPPixorooImportTableModel::reviewChanged, this, [this] { reviewChanged(); });
    connect(m_importButton, &QPushButton::clicked, this, [this] {
        if (m_importAction)
            m_importAction(m_state.reviewed());
    });
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        if (m_closeAction)
            m_closeAction();
    });
    reviewChanged();
    m_fitter->measure();

    resize(windowWidth, windowHeight);
    WindowPlacement::centre(this);
}

FIAPPixorooImportPreviewView::~FIAPPixorooImportPreviewView()
{
    // A picker still open is dropped unstored while the review it writes to is alive: left to the
    // widget's own teardown, its losing the focus would store into a review already destroyed.
    m_table->reset();
}

void FIAPPixorooImportPreviewView::setUnsavedWorkRegistry(UnsavedWorkRegistry *registry, AlertPresenter *alerts)
{
    m_session.registerWith(registry, alerts, *this);
}

void FIAPPixorooImportPreviewView::closeAfterImport()
{
    m_session.markSettled();
    close();
}

void FIAPPixorooImportPreviewView::closeEvent(QCloseEvent *event)
{
    m_session.closing(event);
}

bool FIAPPixorooImportPreviewView::hasUnsavedChanges() const
{
    // A closed window waiting to be deleted holds nothing.
    return isVisible() && !m_session.isSettled() && m_state.hasDecisions();
}

QString FIAPPixorooImportPreviewView::unsavedChangesSubject() const
{
    return QStringLiteral("the decisions in the workbook import review of “") + m_state.fileName() +
           QStringLiteral("”");
}

bool FIAPPixorooImportPreviewView::saveUnsavedChanges(AlertPresenter &)
{
    // Without a ready record the import says so in its own alert.
    return m_importAction && m_importAction(m_state.reviewed());
}

void FIAPPixorooImportPreviewView::discardUnsavedChanges()
{
    m_session.markSettled();
    if (m_closeAction)
        m_closeAction();
    else
        close();
}

void FIAPPixorooImportPreviewView::keyPressEvent(QKeyEvent *event)
{
    // Escape acts as "Close" (an open picker takes it first to close its list).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_closeAction)
            m_closeAction();
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<TableViewColumnFitter::Column> FIAPPixorooImportPreviewView::fittedColumns()
{
    // The Image, Salon and Issue / Note columns name the thing and take the width the others
    // leave, down to their minimums, wrapping onto their lines; the others take what their texts,
    // pickers, badges and review controls need.
    QList<TableViewColumnFitter::Column> columns;
    for (int index = 0; index < FIAPPixorooImportPreviewState::columnCount; ++index) {
        const Column column = Column(index);
        TableViewColumnFitter::Column shape;
        shape.maximumLines = FIAPPixorooImportPreviewState::maximumLines(column);
        shape.fills = column == Column::image || column == Column::salon || column == Column::issueNote;
        // The Salon's name and the issues are cut on purpose past their lines (shown whole in the
        // tooltip): they give way before the table scrolls sideways.
        shape.givesWayFirst = column == Column::salon || column == Column::issueNote;
        if (shape.fills)
            shape.minimum = FIAPPixorooImportPreviewState::minimumColumnWidth(column);
        // A badge takes the room of its widest state, which the review choices never change; a
        // picker the room of the option it shows, and more when the user chooses a wider one.
        switch (column) {
        case Column::entryClass:
        case Column::result:
            shape.cellWidth = [this, column](const QModelIndex &cell, int textWidth) {
                const bool hasPicker = column == Column::entryClass ? m_state.hasEntryClassPicker(cell.row())
                                                                     : m_state.hasResultPicker(cell.row());
                return hasPicker ? cellPickerWidth(textWidth, m_table) : textWidth;
            };
            break;
        case Column::status: {
            int widest = 0;
            for (int state = 0; state <= stateIndex(ImportMatchState::needsReview); ++state)
                widest = std::max(widest, importStateBadgeSize(state, m_table->font()).width());
            // A pixel either side for the badge's rounding.
            shape.cellWidth = [widest](const QModelIndex &, int) { return widest + 2; };
            break;
        }
        case Column::review:
            shape.cellWidth = [this](const QModelIndex &cell, int) {
                const auto controls = m_state.reviewControls(cell.row());
                const QFontMetrics metrics(m_table->font());
                int width = 0;
                if (controls.hasImagePicker) {
                    int widest = 0;
                    for (const auto &option : controls.imageOptions)
                        widest = std::max(widest, metrics.horizontalAdvance(option.title) + 2);
                    width = cellPickerWidth(widest, m_table);
                }
                // The delegate gives the check box's title what its box and 8 pixels leave.
                if (controls.hasBulkCheckbox)
                    width = std::max(width, m_table->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_table) + 8
                                                + metrics.horizontalAdvance(controls.bulkTitle) + 1);
                if (controls.showsManualReviewText)
                    width = std::max(width,
                                     metrics.horizontalAdvance(FIAPPixorooImportPreviewState::manualReviewText()) + 1);
                return width;
            };
            break;
        default: break;
        }
        columns.append(shape);
    }
    return columns;
}

void FIAPPixorooImportPreviewView::reviewChanged()
{
    m_summary->setCounts(m_state.summaryCounts());
    m_importButton->setEnabled(m_state.canImport());
}
