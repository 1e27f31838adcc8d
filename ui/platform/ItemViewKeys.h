#pragma once

// What a keyboard does in a list whose rows a click chooses: Return and Enter report the current
// row to one action and Space to another (a row that is a button is pressed by Space), and a list
// that takes the focus from the keyboard starts with a current row, the first one when it has
// none. Delegates that draw rows themselves show the current row with drawCurrentRowFrame.
//
// The keys are taken when an action is given for them, so that Return chooses the row and does
// not also reach the window's default button.

#include <QModelIndex>
#include <QObject>
#include <functional>

class QAbstractItemView;
class QPainter;
class QRect;
class QStyleOptionViewItem;

class ItemViewKeys : public QObject
{
public:
    using Action = std::function<void(const QModelIndex &)>;

    // Installs the keys on the view; the object lives as long as the view.
    static ItemViewKeys *install(QAbstractItemView *view, Action onReturn, Action onSpace = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ItemViewKeys(QAbstractItemView *view, Action onReturn, Action onSpace);

    QAbstractItemView *m_view;
    Action m_onReturn;
    Action m_onSpace;
};

// The frame around the current row of a view that has the focus, for a delegate that paints its
// rows itself (the style's focus frame is drawn by the default delegate only), in the highlight
// colour or, on a row filled with it, in white. Draws nothing for another row or while the view
// lacks the focus.
void drawCurrentRowFrame(QPainter *painter, const QStyleOptionViewItem &option, const QRect &row, qreal radius,
                         bool onHighlight = false);
