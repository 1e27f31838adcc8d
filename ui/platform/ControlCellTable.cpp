/*
 * Tracks, in m_part, which control of the current cell the keyboard is on, beside the view's
 * current index. neighbour walks the cells in row-major order using the owner's control count, and
 * focusNextPrevChild and focusInEvent move along that walk. keyPressEvent hands the press keys to
 * the owner's press action. currentChanged resets m_part to 0 for any move not made through
 * moveToControl.
 */
#include "platform/ControlCellTable.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyleOptionViewItem>

#include "platform/TourMarkers.h"

ControlCellTable::ControlCellTable(QWidget *parent) : QTableView(parent)
{
    // Tab goes from control to control, not from cell to cell.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    // A click on a control presses it, as F2 does to the control the keyboard is on.
    TourMarkers::declareKeys(this, TourMarkers::Pointer::click, QKeySequence(Qt::Key_F2));
}

int ControlCellTable::controlCount(const QModelIndex &index) const
{
    return m_controlCount && index.isValid() ? m_controlCount(index) : 0;
}

void ControlCellTable::moveToControl(const QModelIndex &index, int part)
{
    // The flag is raised around setCurrentIndex because currentChanged runs inside it and would
    // otherwise reset m_part; the part is set afterwards, so an unchanged current index still gets
    // the new part.
    m_movingToControl = true;
    if (selectionModel())
        selectionModel()->setCurrentIndex(index, selectionCommand(index));
    m_movingToControl = false;
    m_part = part;
    scrollTo(index);
    viewport()->update(visualRect(index));
}

bool ControlCellTable::isKeyboardOn(const QStyleOptionViewItem &option, const QModelIndex &index, int part)
{
    const auto *table = qobject_cast<const ControlCellTable *>(option.widget);
    // Static, so a delegate can ask with only its paint option: the option's widget must be a
    // focused ControlCellTable with this index current and this part.
    return table && table->hasFocus() && table->currentIndex() == index && table->m_part == part;
}

std::optional<ControlCellTable::Stop> ControlCellTable::neighbour(bool next, bool fromOutside) const
{
    const QAbstractItemModel *cells = model();
    if (!cells)
        return std::nullopt;
    const int rows = cells->rowCount(rootIndex());
    const int columns = cells->columnCount(rootIndex());
    const QModelIndex current = currentIndex();
    int position = 0;
    if (fromOutside || !current.isValid()) {
        // Starts one step outside the grid. With 3 rows and 2 columns, a forward walk starts at -1
        // and first visits 0; a backward one starts at 6 and first visits 5, which is row 2,
        // column 1.
        position = next ? -1 : rows * columns;
    } else {
        const int count = controlCount(current);
        // The current cell's own controls come first: with 3 controls and m_part 1, Tab gives part
        // 2 and Shift+Tab part 0.
        if (next && m_part + 1 < count)
            return Stop{current, m_part + 1};
        if (!next && m_part > 0 && m_part - 1 < count)
            return Stop{current, m_part - 1};
        position = current.row() * columns + current.column();
    }
    // Skips hidden cells and cells without controls; forward lands on a cell's first control,
    // backward on its last. Running off either end returns nothing, so the focus leaves the table.
    for (position += next ? 1 : -1; position >= 0 && position < rows * columns; position += next ? 1 : -1) {
        const QModelIndex index = cells->index(position / columns, position % columns, rootIndex());
        if (isIndexHidden(index))
            continue;
        if (const int count = controlCount(index); count > 0)
            return Stop{index, next ? 0 : count - 1};
    }
    return std::nullopt;
}

bool ControlCellTable::focusNextPrevChild(bool next)
{
    if (hasFocus()) {
        // Only while the table itself has the focus; otherwise, or with no stop left, Qt's usual
        // focus chain moves on.
        if (const std::optional<Stop> stop = neighbour(next, false)) {
            moveToControl(stop->index, stop->part);
            return true;
        }
    }
    return QTableView::focusNextPrevChild(next);
}

void ControlCellTable::focusInEvent(QFocusEvent *event)
{
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (forward || event->reason() == Qt::BacktabFocusReason) {
        if (const std::optional<Stop> stop = neighbour(forward, true))
            moveToControl(stop->index, stop->part);
    }
    QTableView::focusInEvent(event);
}

void ControlCellTable::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool presses = key == Qt::Key_F2 || key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // No modifier other than keypad, a press action set and no editor open; a part past the cell's
    // count falls through to the table's usual handling.
    if (presses && !(event->modifiers() & ~Qt::KeypadModifier) && m_press && state() != EditingState) {
        const QModelIndex current = currentIndex();
        if (m_part < controlCount(current)) {
            m_press(current, m_part);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void ControlCellTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The arrows and clicks arrive on a cell's first control.
    if (!m_movingToControl)
        m_part = 0;
}
