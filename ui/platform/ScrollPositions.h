#pragma once

// The scroll positions of every scrolling area inside a widget, taken before the widget is replaced
// by a rebuilt one and handed to the new widget's areas at the same places in its tree, so that a
// refresh leaves the user where they were. An area's place is the chain of class names, object
// names and sibling indexes from the root down to it.

#include <QHash>
#include <QString>

class QScrollBar;
class QWidget;

class ScrollPositions
{
public:
    static ScrollPositions capture(const QWidget &root);
    // Gives each area under root that sits where a captured one sat its captured position.
    void restore(QWidget &root) const;

    // Sets the bar to value now or, while its range is still too short (the content not laid out
    // yet), as soon as the range allows, and holds it there through the layouts that follow: a
    // range that shortens for a moment and lengthens again brings the value back. The user's own
    // scrolling ends the hold, as does a move of the bar to another value the range allows (a view
    // bringing a row into view) and the next call for the same bar.
    static void restoreValue(QScrollBar &bar, int value);
    // The value the bar shows or, while a restore waits for its range, the value it waits to show
    // (a refresh that follows another before the layout keeps the user's position).
    static int intendedValue(const QScrollBar &bar);

private:
    struct Position {
        int horizontal = 0;
        int vertical = 0;
    };
    QHash<QString, Position> m_positions;
};
