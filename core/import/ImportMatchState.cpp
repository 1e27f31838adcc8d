/*
 * Maps each import row state to the fixed English text that stands for it.
 */
#include "import/ImportMatchState.h"

QString rawValue(ImportMatchState state)
{
    switch (state) {
    case ImportMatchState::ready: return QStringLiteral("Ready");
    case ImportMatchState::matched: return QStringLiteral("Matched");
    case ImportMatchState::new_: return QStringLiteral("New");
    case ImportMatchState::duplicateSkip: return QStringLiteral("Duplicate - Skip");
    case ImportMatchState::needsReview: return QStringLiteral("Needs Review");
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer, and
    // gives an empty text.
    return {};
}
