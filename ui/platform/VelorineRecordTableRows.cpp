/*
 * Turns a vertical stack of row widgets into one keyboard-driven control. addRow appends each row
 * and a divider to a zero-margin layout, and finish closes the stack with a stretch. The key,
 * context-menu and focus handlers move m_current and re-emit the row's own clicked, doubleClicked
 * or contextMenuRequested signals, so listeners cannot tell keys from the mouse. setCurrent is the
 * only place m_current changes; it redraws the frames and scrolls when a scroll area was set.
 */
#include "platform/VelorineRecordTableRows.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "platform/VelorineRecordTableRow.h"

VelorineRecordTableRows::VelorineRecordTableRows(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setFocusPolicy(Qt::StrongFocus);
    TourMarkers::declareKeys(this, TourMarkers::Pointer::contextMenu, QKeySequence(Qt::Key_Menu));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void VelorineRecordTableRows::addRow(VelorineRecordTableRow *row)
{
    // Taken before the append, so it is the row's position in m_rows (the third row gets 2);
    // dividers go only into the layout and never shift these indexes.
    const int index = int(m_rows.size());
    m_rows.append(row);
    m_layout->addWidget(row);
    m_layout->addWidget(TextStyles::divider());
    // A click on a row makes it current and brings the keys here.
    connect(row, &VelorineRecordTableRow::clicked, this, [this, index] {
        setCurrent(index);
        setFocus(Qt::MouseFocusReason);
    });
    TourMarkers::declareKeys(row, TourMarkers::Pointer::click, QKeySequence(Qt::Key_Down), this);
    TourMarkers::declareKeys(row, TourMarkers::Pointer::doubleClick, QKeySequence(Qt::Key_Return), this);
    TourMarkers::declareKeys(row, TourMarkers::Pointer::contextMenu, QKeySequence(Qt::Key_Menu), this);
}

void VelorineRecordTableRows::finish()
{
    m_layout->addStretch(1);
}

void VelorineRecordTableRows::keyPressEvent(QKeyEvent *event)
{
    // Any modifier but the keypad one (Ctrl+Down, say) goes to the base class, so shortcuts are
    // not swallowed; keypad arrows still move.
    if (m_rows.isEmpty() || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With no current row (-1) Up and Down both go to row 0; with five rows and row 4 current,
    // Down stays on 4 and still re-emits clicked.
    const int current = std::max(m_current, 0);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = m_current < 0 ? 0 : std::max(current - 1, 0); break;
    case Qt::Key_Down: target = m_current < 0 ? 0 : std::min(current + 1, int(m_rows.size()) - 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = int(m_rows.size()) - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a current row this activates row 0.
        setCurrent(current);
        Q_EMIT m_rows.at(current)->doubleClicked();
        return;
    default: break;
    }
    // Still -1 only for keys not handled above.
    if (target < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    setCurrent(target);
    Q_EMIT m_rows.at(target)->clicked();
}

void VelorineRecordTableRows::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click reaches the row under it; this one comes from the keyboard.
    if (m_rows.isEmpty()) {
        event->ignore();
        return;
    }
    setCurrent(std::max(m_current, 0));
    VelorineRecordTableRow *row = m_rows.at(m_current);
    // The menu opens 12 pixels right of the row's selection rectangle, halfway down the row, in
    // global coordinates.
    Q_EMIT row->contextMenuRequested(row->mapToGlobal(QPoint(row->selectionRect().left() + 12, row->height() / 2)));
    event->accept();
}

void VelorineRecordTableRows::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The keys start from the selected row, else the first.
    if (m_current < 0 && !m_rows.isEmpty()) {
        int selected = 0;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i)->isSelected()) {
                selected = i;
                break;
            }
        }
        setCurrent(selected);
    }
    // The frame depends on hasFocus, so it is redrawn on every focus change.
    showCurrent();
}

void VelorineRecordTableRows::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    showCurrent();
}

void VelorineRecordTableRows::setCurrent(int row)
{
    m_current = row;
    showCurrent();
    // The range check skips scrolling for -1.
    if (m_scroll && row >= 0 && row < m_rows.size())
        m_scroll->ensureWidgetVisible(m_rows.at(row), 0, 0);
}

void VelorineRecordTableRows::showCurrent()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setFramed(i == m_current && hasFocus());
}
