#pragma once

// fromRawValue<EntryStatus> for the figures that read the result of every entry of a store: a
// stored result is nearly always a case's exact raw value, found in one look-up (or none, when it
// is one of the texts read just before), while any other text goes through fromRawValue, which also takes
// canonically equivalent spellings. It gives fromRawValue's answer for every text.

#include <QString>
#include <optional>

#include "models/Vocabulary.h"

std::optional<EntryStatus> entryStatusFromRawValue(const QString &text);
