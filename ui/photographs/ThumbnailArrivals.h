#pragma once

// Widgets that painted a thumbnail still pending in the shared thumbnail cache (an item delegate,
// a list drawn row by row) and are painted again when it comes. Each is remembered until the
// thumbnail comes or the widget goes, once per thumbnail it waits for.

#include <QString>

class QWidget;

namespace ThumbnailArrivals {

// Updates `widget` once a thumbnail of the source under `key` comes.
void updateWhenDrawn(QWidget *widget, const QString &key);

} // namespace ThumbnailArrivals
