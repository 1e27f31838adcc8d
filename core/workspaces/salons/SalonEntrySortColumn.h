#pragma once

// The columns of a salon's entries table, the order they sort the entries in, and the stored
// sort preference shared by every salon.

#include <QList>
#include <QString>

#include "models/RawValueEnum.h"

class UserDefaults;
struct SalonEntryRow;

enum class SalonEntrySortColumn { image, entryClass, psaDivision, score, status, imageType };

QString rawValue(SalonEntrySortColumn column);
template <> const QList<SalonEntrySortColumn> &allCases<SalonEntrySortColumn>();

// "Image", "Class", "PSA Division", "Score", "Status", "Type".
QString heading(SalonEntrySortColumn column);
// The heading's help text: "Click to reverse sort order" for the current column, else "Sort by "
// and the heading.
QString sortHelpText(SalonEntrySortColumn column, SalonEntrySortColumn current);

// The stored column (a text that names no column reads as image) and direction.
SalonEntrySortColumn currentSortColumn(const UserDefaults &defaults);
bool currentSortAscending(const UserDefaults &defaults);
// A click on a heading: another column becomes the sort column, ascending; the current column
// reverses the direction.
void toggleSort(UserDefaults &defaults, SalonEntrySortColumn column);

// Whether row a goes before row b.
// - Text columns compare their keys under the localized case-insensitive comparison in the
//   direction; equal keys go by display title A to Z whatever the direction.
// - Score: an absent score goes before every present score ascending (after them descending);
//   equal scores, and two absent ones, go by display title in the direction.
bool precedes(SalonEntrySortColumn column, const SalonEntryRow &a, const SalonEntryRow &b, bool ascending);

// Sorts the rows stably in the column's order; each collation key is computed once.
void sortEntryRows(QList<SalonEntryRow> &rows, SalonEntrySortColumn column, bool ascending);
