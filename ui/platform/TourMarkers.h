#pragma once

// The marks that windows leave for the screenshot tour alone: nothing in the application reads
// them back. The tour checks with them what it cannot see in a widget: which texts are cut on
// purpose, which list may take the focus without a current row, and which keys reach what a
// widget's mouse handlers do.

#include <QKeySequence>
#include <QString>
#include <optional>

class QWidget;

namespace TourMarkers {

// A list that takes the focus without a current row because its first arrow key chooses its first
// row (a current row would make that key skip it): a bool property, true on such a list.
inline constexpr char firstKeyChooses[] = "velorineFirstKeyChooses";

// The places where texts are cut on purpose: a text too long for its room there ends in "…" and
// shows whole as a tooltip. Everywhere else a text gets the room it needs (or wraps). A drawing
// names its place with ElidedText::Place, a widget with the property cutPlace (the texts it and
// its children cut are of that place), an item model's cell with the role cutPlaceRole.
inline constexpr char cutPlace[] = "velorineCutPlace";
inline constexpr int cutPlaceRole = Qt::UserRole + 900;

// A salon's name, and its closing date and country line, in the Salons sidebar.
inline QString salonInSidebar()
{
    return QStringLiteral("a salon in the sidebar");
}

// A salon's name in a table of salon results: an image's history, a records browser, the FIAP
// review, the league table, the application evidence and the import reviews.
inline QString salonInTable()
{
    return QStringLiteral("a salon in a table of results");
}

// The issue note of an import review's row, which the review shows on three lines at most; the
// row resolver shows it whole.
inline QString issueInReview()
{
    return QStringLiteral("an import row's issues");
}

// What a mouse does to a widget: a click (a press or a release of the left button), a double click
// or a context menu.
enum class Pointer { click, doubleClick, contextMenu };

// Declares the keys that do what the widget's handler of the pointer action does, and the control
// that takes them: the widget itself when none is given, else one that Tab reaches (a table whose
// rows handle the mouse). Keys that are a shortcut of the window need no control.
void declareKeys(QWidget *widget, Pointer pointer, const QKeySequence &keys, QWidget *control = nullptr);
// Declares that the widget's mouse handlers only drag it (a splitter's handle) and do nothing a
// key would reach.
void declareDragOnly(QWidget *widget);

struct DeclaredKeys {
    QKeySequence keys;
    // The control that takes the keys; the widget when it was not given.
    QWidget *control = nullptr;
};
std::optional<DeclaredKeys> declaredKeys(const QWidget *widget, Pointer pointer);
bool isDragOnly(const QWidget *widget);

} // namespace TourMarkers
