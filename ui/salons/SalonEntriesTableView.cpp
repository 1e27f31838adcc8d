#include "salons/SalonEntriesTableView.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"
#include "salons/SalonEntriesHeaderView.h"
#include "salons/SalonEntriesTableModel.h"
#include "salons/SalonEntryImageDelegate.h"

SalonEntriesTableView::SalonEntriesTableView(QWidget *parent)
    : QTableView(parent), m_model(new SalonEntriesTableModel(this)), m_header(new SalonEntriesHeaderView(this))
{
    setObjectName(QStringLiteral("salonEntriesTable"));
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegateForColumn(0, new SalonEntryImageDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab passes on to the window's other controls; the arrows move between rows.
    setTabKeyNavigation(false);
    // The table takes the focus without a current row on purpose (focusInEvent).
    setProperty(ItemViewKeys::firstKeyChoosesProperty, true);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFont(TextStyles::font(TextStyle::subheadline));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(42);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumHeight(220);
    setStyleSheet(QStringLiteral("QTableView { border: 1px solid palette(mid); border-radius: 8px; }"
                                 "QTableView::item { border-bottom: 1px solid palette(midlight); padding-left: 8px; }"));
    // showSelection blocks these signals, so only the user's clicks and keys arrive here.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SalonEntriesTableView::reportSelection);
}

void SalonEntriesTableView::reportSelection()
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.size() == 1)
        Q_EMIT entrySelected(rows.first().data(SalonEntriesTableModel::entryIDRole).toString());
}

void SalonEntriesTableView::setColumnWidths(const SalonEntryColumnWidths &widths)
{
    m_widths = widths;
    layoutColumns();
}

void SalonEntriesTableView::layoutColumns()
{
    // Each cell keeps the 12-point gap on its right, so the widths add up as the cells do.
    const double available = viewport()->width();
    setColumnWidth(0, static_cast<int>(imageColumnWidth(available, m_widths)) + 12);
    setColumnWidth(1, static_cast<int>(m_widths.entryClass) + 12);
    setColumnWidth(2, static_cast<int>(m_widths.psaDivision) + 12);
    setColumnWidth(3, static_cast<int>(m_widths.score) + 12);
    setColumnWidth(4, static_cast<int>(m_widths.status) + 12);
    setColumnWidth(5, static_cast<int>(m_widths.imageType));
}

void SalonEntriesTableView::showSelection(const QSet<QString> &entryIDs)
{
    const QSignalBlocker blocker(selectionModel());
    clearSelection();
    bool current = false;
    for (const QString &id : entryIDs) {
        const int row = m_model->rowOf(id);
        if (row < 0)
            continue;
        // The moving keys start from the current index, so it follows the selected row.
        if (!current) {
            selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
            current = true;
        }
        selectionModel()->select(m_model->index(row, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (!current)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void SalonEntriesTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && event->modifiers() == Qt::NoModifier) {
        Q_EMIT deletePressed();
        return;
    }
    // Space belongs to the section's "Go to Image".
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        Q_EMIT spacePressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SalonEntriesTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    layoutColumns();
}

void SalonEntriesTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setCurrentIndex(index);
}

void SalonEntriesTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Taking the focus marks no row: with no entry selected, the first moving key selects the first.
    if (!selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QModelIndex SalonEntriesTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

QItemSelectionModel::SelectionFlags SalonEntriesTableView::selectionCommand(const QModelIndex &index,
                                                                            const QEvent *event) const
{
    // A click or a key always makes its row the one selected row: Ctrl neither extends nor clears it.
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (!index.isValid() || flags == QItemSelectionModel::NoUpdate)
        return flags;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void SalonEntriesTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        Q_EMIT entryDoubleClicked(index.data(SalonEntriesTableModel::entryIDRole).toString());
}

void SalonEntriesTableView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        Q_EMIT contextMenuRequestedForEntry(index.data(SalonEntriesTableModel::entryIDRole).toString(),
                                            event->globalPos());
}
