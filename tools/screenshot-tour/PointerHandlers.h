#pragma once

// The mouse actions a widget of the application handles, as the keyboard walk finds them without
// the widget saying so:
//   click         an override of Qt's mouse press or release handler that is Velorine's own, a
//                 delegate of an item view whose editorEvent is Velorine's own, an item view
//                 whose clicked or pressed signal (or its item's) is connected, or a button that
//                 Tab never reaches and whose click is connected;
//   double click  an override of the double-click handler that is Velorine's own, or an item
//                 view whose doubleClicked signal is connected;
//   context menu  an override of the context-menu handler that is Velorine's own, or a custom
//                 context menu that someone listens to.
// An override is Velorine's own when the function a call of the handler reaches on this widget
// lies outside Qt's libraries. Handlers written as event filters on another widget are not
// found, which is why the application writes them as overrides.

#include <QList>

#include "platform/TourMarkers.h"

class QWidget;

namespace PointerHandlers {

QList<TourMarkers::Pointer> of(const QWidget *widget);

// The name of the action in a report: "click", "double click" or "context menu".
QString name(TourMarkers::Pointer pointer);

} // namespace PointerHandlers
