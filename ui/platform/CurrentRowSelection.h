#pragma once

// Keeps a single-selection item view's current row and its selected row one and the same, so that
// what the keyboard starts from, what the view marks and what the detail beside it shows never
// part: a view with a selected row has that row current; a view without one has no current row,
// and its first arrow key chooses its first row (TourMarkers::firstKeyChooses). Whatever moves
// either of them keeps the rule: a click, a moving key, the focus arriving, a search or filter
// that reloads or narrows the model, the view's own code selecting a row.
//
// Qt's view makes its first row current without selecting it when it takes the focus, and leaves
// a neighbour current without a selection when the selected row is filtered out: a row the user
// sees as the cursor but that the detail does not show, which Return or Space would then act on.

#include <QObject>

class QAbstractItemView;

class CurrentRowSelection : public QObject
{
public:
    // Installs the rule on the view (single selection), after its model is set; it lives as long
    // as the view.
    static CurrentRowSelection *install(QAbstractItemView *view);

    // Brings the current row in step with the selection now.
    void synchronize();

private:
    explicit CurrentRowSelection(QAbstractItemView *view);
    void watchModel();

    QAbstractItemView *m_view;
    // The view as an object, whose dynamic type tells whether it is still an item view.
    QObject *m_viewObject;
    bool m_synchronizing = false;
};
