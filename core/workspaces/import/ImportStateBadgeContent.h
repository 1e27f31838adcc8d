#pragma once

// What the status badge of an import review row shows, shared by the workbook and the CSV
// import. A state is given by its position in the five row states: 0 Ready, 1 Matched, 2 New,
// 3 Duplicate - Skip, 4 Needs Review.

#include <QString>

struct ImportStateBadgeContent {
    QString label;
    // The symbol's name, such as "checkmark.circle".
    QString symbolName;
    // Secondary style for Duplicate - Skip and Needs Review, primary for the others.
    bool secondary = false;
};

// The badge of a state index; an index outside 0 to 4 gives an empty badge.
ImportStateBadgeContent importStateBadgeContent(int stateIndex);
