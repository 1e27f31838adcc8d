#pragma once

// The pop-up button that the import review tables draw in a cell whose value the user picks: the
// picker's frame and arrow with the value shown in its field. A value too long for the field ends
// in "…" (a style draws a picker's value clipped, without one).

#include <QString>
#include <QStyle>

class QPainter;
class QRect;
class QWidget;

void paintCellPicker(QPainter &painter, const QRect &rect, const QString &text, const QWidget *widget,
                     QStyle::State state = QStyle::State_Enabled);
// The width a picker needs to show a value of that text width whole.
int cellPickerWidth(int textWidth, const QWidget *widget);
