#include "salons/SalonEntriesTableView.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "workspaces/RecordTableColumnWidth.h"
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
    setProperty(TourMarkers::firstKeyChooses, true);
    // A click selects a row as the arrows do; a double click goes to the entry's image as Space
    // does; the Menu key opens the selected row's menu.
    TourMarkers::declareKeys(this, TourMarkers::Pointer::click, QKeySequence(Qt::Key_Down));
    TourMarkers::declareKeys(this, TourMarkers::Pointer::doubleClick, QKeySequence(Qt::Key_Space));
    TourMarkers::declareKeys(this, TourMarkers::Pointer::contextMenu, QKeySequence(Qt::Key_Menu));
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
    // The five short columns prefer their widths fitted over every entry of the store, so that
    // they stay the same from salon to salon, and give that up to the image's title when the
    // table is narrow (a large font), down to what the salon's own cells need; the Image column
    // takes the rest, at least 90 points. Each cell but the last keeps the 12-point gap on its
    // right, so the widths add up as the cells do.
    const QFontMetrics cells(font());
    const QFontMetrics headings(TextStyles::font(TextStyle::caption, QFont::DemiBold));
    const int cellChrome = 8 + 4 + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // The heading's inset, and room for the sort chevron beside it.
    const int headingChrome = 8 + 4 + 9 + 4;
    const double preferred[] = {0, m_widths.entryClass, m_widths.psaDivision, m_widths.score, m_widths.status,
                                m_widths.imageType};
    QList<TableColumnRoom> rooms;
    const int columns = m_model->columnCount();
    for (int column = 0; column < columns; ++column) {
        const int gap = column + 1 < columns ? 12 : 0;
        int needed = headings.horizontalAdvance(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                     + headingChrome;
        // The Image cell draws the thumbnail before the title.
        const int thumbnail = column == 0 ? 36 + 9 : 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
            needed = std::max(needed, cells.horizontalAdvance(m_model->index(row, column).data().toString())
                                          + cellChrome + thumbnail);
        if (column == 0)
            rooms.append(TableColumnRoom::filling(needed + gap, 90 + gap));
        else
            rooms.append(TableColumnRoom::fitted(needed + gap, needed + gap, preferred[column] + gap));
    }
    const QList<double> widths = fitTableColumns(rooms, viewport()->width());
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, static_cast<int>(widths[column]));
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
