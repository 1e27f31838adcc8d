#pragma once

// The places where the windows cut a text on purpose: a text too long for its room there ends in
// "…" and shows whole as a tooltip. Everywhere else a text gets the room it needs (or wraps).
// A drawing names its place with ElidedText::Place, a widget with ElidedText::placeProperty, an item
// model's cell with ElidedText::placeRole.

#include <QString>

namespace CutPlaces {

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

} // namespace CutPlaces
