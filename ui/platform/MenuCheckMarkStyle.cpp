/*
 * A proxy style that changes only how checkable menu items are drawn. Each such item is first
 * drawn by the base style as if uncheckable, which keeps its layout. A checked one then gets a
 * hand-drawn tick in the left column. Every other control and option type goes straight to the
 * base style.
 */
#include "platform/MenuCheckMarkStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

MenuCheckMarkStyle::MenuCheckMarkStyle(QStyle *base) : QProxyStyle(base)
{
}

void MenuCheckMarkStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || item->checkType == QStyleOptionMenuItem::NotCheckable) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The item as a plain one (the check column stays, as the menu has checkable items).
    QStyleOptionMenuItem plain(*item);
    // Clearing both fields stops the base style from drawing its own check box or tick.
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!item->checked)
        return;

    // A check mark in the leading column, in the item's text colour.
    const int side = qMin(item->rect.height() - 8, 12);
    const QRectF box(item->rect.left() + 6, item->rect.center().y() - side / 2.0, side, side);
    QPainterPath mark;
    // The path starts just below mid-height on the left, dips to the bottom at 38% of the width,
    // and rises to the top-right corner.
    mark.moveTo(box.left(), box.top() + box.height() * 0.55);
    mark.lineTo(box.left() + box.width() * 0.38, box.bottom());
    mark.lineTo(box.right(), box.top());
    const bool highlighted = item->state.testFlag(State_Selected) && item->state.testFlag(State_Enabled);
    // The text colour follows the item's state: the highlighted-text colour on a selected enabled
    // row, and the disabled colour group on a disabled one.
    const QColor colour = item->palette.color(item->state.testFlag(State_Enabled) ? QPalette::Normal : QPalette::Disabled,
                                              highlighted ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(mark);
    painter->restore();
}
