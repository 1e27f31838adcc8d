#pragma once

// The background of an item view's cell as the style draws an item (its selection, hover and
// alternating colours, and the focus frame where asked), without the item's text or icon: what a
// delegate that draws its own content lays down first.

#include <QStyleOptionViewItem>

class QPainter;

enum class ItemFocusFrame { drawn, left_out };

// The option is the cell's, already filled in by the delegate's initStyleOption.
void drawItemBackground(QPainter *painter, QStyleOptionViewItem option,
                        ItemFocusFrame focus = ItemFocusFrame::drawn);
