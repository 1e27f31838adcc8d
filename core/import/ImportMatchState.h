#pragma once

// The state of an analysed import row. The declaration order is the order of the row badges
// (0 to 4), shared with the CSV import's row states.

#include <QString>

enum class ImportMatchState { ready, matched, new_, duplicateSkip, needsReview };

// "Ready", "Matched", "New", "Duplicate - Skip", "Needs Review".
QString rawValue(ImportMatchState state);

// The badge index of the state.
inline int stateIndex(ImportMatchState state)
{
    return int(state);
}

// Ready, Matched and New rows are the ones an import may add.
inline bool isImportableState(ImportMatchState state)
{
    return state == ImportMatchState::ready || state == ImportMatchState::matched || state == ImportMatchState::new_;
}
