/*
 * Draws only the background of an item-view cell. The option arrives by value, so clearing its
 * text and icon leaves the caller's option untouched.
 */
#include "platform/ItemBackground.h"

#include <QApplication>
#include <QStyle>

void drawItemBackground(QPainter *painter, QStyleOptionViewItem option, ItemFocusFrame focus)
{
    option.text.clear();
    option.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // CE_ItemViewItem draws the panel plus the focus frame. PE_PanelItemViewItem draws only the
    // panel, which leaves the frame out.
    if (focus == ItemFocusFrame::drawn)
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
    else
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
}
