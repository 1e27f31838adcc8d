#pragma once

// Finds the texts of a window that get less room than they need: labels, buttons, tabs, combo
// boxes, header sections and the cells of tables and lists, compared by the width (or, for
// wrapping labels, check boxes and cells, the height) of the text in the widget's own font against
// the room the widget gives it.
//
// A text is reported as elided when the window draws it cut on purpose (an eliding label, or a
// cell that a resting pointer is told the whole text of), and as cut otherwise. A finding carries the place that its
// widget or one of its ancestors names (TourMarkers::cutPlace), empty when none does.

#include <QList>
#include <QString>

class QWidget;

namespace CutTextReport {

struct Finding {
    QString where; // the widget's class and object names from the window down
    QString text;
    int needed = 0; // pixels the text needs
    int given = 0;  // pixels the window gives it
    bool vertical = false;
    bool elided = false;
    QString place;
};

// Every visible text under the root that needs more room than it gets, in widget order.
QList<Finding> find(QWidget *root);

// One line for the report: "cut|elided  <where>  needs N px, has M px: <text>".
QString describe(const Finding &finding);

} // namespace CutTextReport
