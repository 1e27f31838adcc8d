#pragma once

// Tab in reading order across the regions of a window (a sidebar, a middle column, an inspector):
// every control of one region comes before those of the next, each region keeping its own order.
// Qt's Tab order is the order in which widgets were made or moved into the window, so a region
// whose content is made again later falls behind the regions after it; its owner chains the
// regions again once it has made that content.

#include <QList>

class QWidget;

namespace ReadingOrder {

// The controls that Tab stops at within a widget, in the window's Tab order: each widget that
// takes the focus by Tab, a compound one (a picker whose text field is its focus proxy) as one.
QList<QWidget *> controls(QWidget *region);

// Sets the Tab order of the regions' controls: the regions in the order given.
void chain(const QList<QWidget *> &regions);

} // namespace ReadingOrder
