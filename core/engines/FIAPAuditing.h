#pragma once

// The FIAP audit with its included records still keyed, so that the status evaluation sorts and
// groups them without computing their keys again. Used inside the FIAP engine only.

#include <QList>
#include <vector>

#include "engines/FIAPAudit.h"
#include "engines/FIAPRecordOrdering.h"

class EntryModel;

namespace FIAPAuditing {

struct KeyedAudit {
    // In record order.
    std::vector<FIAPRecordOrdering::KeyedRecord> included;
    QList<FIAPExcludedRecord> excluded;
    QList<FIAPValidationMessage> messages;
};

// Whether the excluded records and the messages are wanted; a caller that reads only the
// included records skips them.
enum class Findings { report, skip };

KeyedAudit audit(const QList<EntryModel *> &entries, Findings findings);

} // namespace FIAPAuditing
