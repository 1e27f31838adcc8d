#pragma once

// The orderings of FIAP result records, over keys computed once per record so that a sort asks
// the collator for nothing per comparison. Used inside the FIAP engine only.

#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "engines/FIAPAudit.h"
#include "engines/FIAPResultRecord.h"

namespace FIAPRecordOrdering {

// A record with what its orderings compare.
struct KeyedRecord {
    FIAPResultRecord record;
    // The title in composed form: titles equal in this form are canonically equal.
    QString composedTitle;
    QCollatorSortKey titleKey;
    // The salon's name as stored (empty without a salon).
    QCollatorSortKey salonKey;
    // The salon's closing date in milliseconds since the epoch; absent without one.
    std::optional<qint64> closingTime;
};

KeyedRecord keyed(FIAPResultRecord record);
std::vector<KeyedRecord> keyed(const QList<FIAPResultRecord> &records);
QList<FIAPResultRecord> plain(const std::vector<KeyedRecord> &records);

bool recordPrecedes(const KeyedRecord &a, const KeyedRecord &b);
bool capOrderPrecedes(const KeyedRecord &a, const KeyedRecord &b);

// The records split by image id, the groups in the order their first record appears and each
// group in the given order.
std::vector<std::vector<KeyedRecord>> groupedByImage(const std::vector<KeyedRecord> &records);

// A work after the cap, with its eligible records still keyed and the key of its title.
struct KeyedWork {
    FIAPWorkEligibility work;
    std::vector<KeyedRecord> eligible;
    QCollatorSortKey titleKey;
};

KeyedWork workEligibility(const QString &imageID, std::vector<KeyedRecord> records);

// Every image's work, ordered by title ignoring case.
std::vector<KeyedWork> worksByTitle(const std::vector<KeyedRecord> &records);

} // namespace FIAPRecordOrdering
