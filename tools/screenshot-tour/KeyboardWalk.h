#pragma once

// Walks a window as a keyboard user does and lists what the keyboard cannot do there.
//
// From the first control of the window's focus chain, Tab is pressed until the focus is back where
// it started, then the same with Shift+Tab. A control is every visible, enabled widget of the
// window that takes the focus by Tab (a widget that hands its focus to a proxy counts as that
// proxy; the inner parts of a spin box, a picker or a list count as the whole). The walk reports:
//   unreachable  a control that neither walk reached;
//   twice        a control that one walk visited twice before the focus came back to the start;
//   trap         a control that keeps Tab for itself (a text box that types it, a list whose Tab
//                moves between cells), so that the keyboard cannot go past it;
//   no current   a list that took the focus with rows but no current row, so that Return and the
//                arrows have nothing to start from.
// The focus is put back where it was when the walk ends.

#include <QList>
#include <QString>

class QWidget;

namespace KeyboardWalk {

struct Finding {
    QString problem; // "unreachable", "twice", "trap" or "no current"
    QString where;   // the widget's class and object names from the window down
};

QList<Finding> walk(QWidget *window);

// One line for the report: "<problem>  <where>".
QString describe(const Finding &finding);

} // namespace KeyboardWalk
