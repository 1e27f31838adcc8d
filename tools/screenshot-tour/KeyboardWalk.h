#pragma once

// Walks a window as a keyboard user does and lists what the keyboard cannot do there.
//
// From the first control of the window's focus chain, Tab is pressed until the focus is back where
// it started, then the same with Shift+Tab. A control is every visible, enabled widget of the
// window that takes the focus by Tab (a widget that hands its focus to a proxy counts as that
// proxy; the inner parts of a spin box, a picker or a list count as the whole). The walk reports:
//   unreachable  a control that neither walk reached;
//   twice        a control that one walk visited twice before the focus came back to the start;
//   several stops  a spin box or date field that Tab stops at more than once;
//   trap         a control that keeps Tab for itself (a text box that types it, a list whose Tab
//                moves between cells), so that the keyboard cannot go past it;
//   no current   a list that took the focus with rows but no current row, so that Return and the
//                arrows have nothing to start from;
//   no key       a mouse action that a shown widget handles (PointerHandlers: a click, a double
//                click, a context menu) with no keys declared for it (TourMarkers::declareKeys);
//   key unreached  declared keys taken by a control that neither walk reached, and no shortcut;
//   no access letter, access letter twice  a title of the menu bar or an item of its menus
//                without an access letter, or with one that another of its menu has;
//   no menu key  a menu bar that F10 does not open.
// The focus is put back where it was when the walk ends.

#include <QList>
#include <QString>

class QWidget;

namespace KeyboardWalk {

struct Finding {
    QString problem; // "unreachable", "twice", "trap", "no current", "no key", ...
    QString where;   // the widget's class and object names from the window down
};

QList<Finding> walk(QWidget *window);

// One line for the report: "<problem>  <where>".
QString describe(const Finding &finding);

} // namespace KeyboardWalk
