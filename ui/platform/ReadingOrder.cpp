#include "platform/ReadingOrder.h"

#include <QWidget>
#include <algorithm>

namespace ReadingOrder {

QList<QWidget *> controls(QWidget *region)
{
    QList<QWidget *> found;
    const auto isControl = [&found](QWidget *widget) {
        if (!(widget->focusPolicy() & Qt::TabFocus))
            return false;
        // A widget that hands its focus to another outside it (a spin box's text) is that other.
        if (QWidget *proxy = widget->focusProxy(); proxy && !widget->isAncestorOf(proxy))
            return false;
        // The parts of a compound control (one whose focus goes to a part of it) go with it.
        return std::none_of(found.cbegin(), found.cend(), [widget](const QWidget *control) {
            return control->focusProxy() && control->isAncestorOf(widget);
        });
    };
    if (isControl(region))
        found.append(region);
    for (QWidget *widget = region->nextInFocusChain(); widget && widget != region;
         widget = widget->nextInFocusChain()) {
        if (region->isAncestorOf(widget) && isControl(widget))
            found.append(widget);
    }
    return found;
}

void chain(const QList<QWidget *> &regions)
{
    QList<QWidget *> order;
    for (QWidget *region : regions) {
        if (region)
            order.append(controls(region));
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

} // namespace ReadingOrder
