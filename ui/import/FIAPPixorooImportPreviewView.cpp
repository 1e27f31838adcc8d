#include "import/FIAPPixorooImportPreviewView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "import/FIAPPixorooImportCellDelegate.h"
#include "import/FIAPPixorooImportTableModel.h"
#include "import/ImportSummarySection.h"
#include "platform/ControlCellTable.h"
#include "platform/ControlTitle.h"
#include "platform/TextStyle.h"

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
    m_table->horizontalHeader()->setMinimumSectionSize(FIAPPixorooImportPreviewState::minimumColumnWidth(Column::row));
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    layout->addWidget(TextStyles::divider());

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(18, 18, 18, 18);
    auto *note = TextStyles::label(FIAPPixorooImportPreviewState::footerNote(), TextStyle::caption, TextColor::secondary);
    footer->addWidget(note, 1);
    m_importButton = new QPushButton(ControlTitle::literal(FIAPPixorooImportPreviewState::importButtonTitle()));
    m_importButton->setDefault(true);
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

    resize(windowWidth, windowHeight);
    if (const QScreen *screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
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

void FIAPPixorooImportPreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void FIAPPixorooImportPreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitColumns();
}

void FIAPPixorooImportPreviewView::fitColumns()
{
    constexpr int count = FIAPPixorooImportPreviewState::columnCount;
    // The widths are given for the usual desktop font of 10 points and grow with a larger one.
    const double scale = std::max(1.0, m_table->font().pointSizeF() / 10.0);
    const auto low = [scale](int column) {
        return int(FIAPPixorooImportPreviewState::minimumColumnWidth(Column(column)) * scale);
    };
    const auto high = [scale](int column) {
        return int(FIAPPixorooImportPreviewState::idealColumnWidth(Column(column)) * scale);
    };
    int minimum = 0;
    int ideal = 0;
    for (int column = 0; column < count; ++column) {
        minimum += low(column);
        ideal += high(column);
    }
    const int available = m_table->viewport()->width();
    const double share = ideal == minimum ? 1.0 : std::clamp(double(available - minimum) / (ideal - minimum), 0.0, 1.0);
    for (int column = 0; column < count; ++column)
        m_table->setColumnWidth(column, low(column) + int((high(column) - low(column)) * share));
}

void FIAPPixorooImportPreviewView::reviewChanged()
{
    m_summary->setCounts(m_state.summaryCounts());
    m_importButton->setEnabled(m_state.canImport());
}
