/*
 * Puts keyboard handling on an item view through an event filter that is a child of the view, so
 * it dies with the view. Focus arriving by other than a mouse click gives an empty view a first
 * current row. Return, Enter or Space with no modifier beyond the keypad calls the matching action
 * with the current index. drawCurrentRowFrame lets custom delegates outline that row.
 */
#include "platform/ItemViewKeys.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

ItemViewKeys::ItemViewKeys(QAbstractItemView *view, Action onReturn, Action onSpace)
    : QObject(view), m_view(view), m_onReturn(std::move(onReturn)), m_onSpace(std::move(onSpace))
{
    view->installEventFilter(this);
}

ItemViewKeys *ItemViewKeys::install(QAbstractItemView *view, Action onReturn, Action onSpace)
{
    return new ItemViewKeys(view, std::move(onReturn), std::move(onSpace));
}

bool ItemViewKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // A click makes the row under it current itself; the keyboard arrives with none.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QAbstractItemModel *model = m_view->model();
        // The view must have a model and at least one row under its root index for a first row to
        // be made current.
        if (reason != Qt::MouseFocusReason && model && !m_view->currentIndex().isValid()
            && model->rowCount(m_view->rootIndex()) > 0) {
            // NoUpdate moves only the current index, so the selection stays as it was.
            m_view->selectionModel()->setCurrentIndex(model->index(0, 0, m_view->rootIndex()),
                                                      QItemSelectionModel::NoUpdate);
        }
        // The focus event still goes on to the view.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // A key with Shift, Control or a similar modifier passes through untouched. The keypad flag is
    // ignored so that the keypad Enter counts.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Action &action = isReturn ? m_onReturn : key->key() == Qt::Key_Space ? m_onSpace : Action();
    if (!action)
        return false;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        action(current);
    // The key is consumed whenever an action exists, even with no current row, so it never falls
    // through to a default button.
    return true;
}

void drawCurrentRowFrame(QPainter *painter, const QStyleOptionViewItem &option, const QRect &row, qreal radius,
                         bool onHighlight)
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(onHighlight ? QColor(Qt::white) : option.palette.color(QPalette::Highlight), 2);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // With a 2-pixel pen, insetting the rectangle by 1 keeps the whole stroke inside the row
    // rectangle.
    painter->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), radius, radius);
    painter->restore();
}
