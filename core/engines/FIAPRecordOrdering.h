#pragma once

// The orderings of FIAP result records. The texts they compare are ranked once per call
// (CollationRanks), so a sort compares integers and asks the collator nothing per comparison.
// Used inside the FIAP engine only.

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
    // Equal for canonically equal titles only.
    int titleIdentity = 0;
    // The title's and the salon name's (as stored; empty without a salon) case-insensitive ranks.
    int titleRank = 0;
    int salonRank = 0;
    // The salon's closing date in milliseconds since the epoch; absent without one.
    std::optional<qint64> closingTime;
};

// The records with their keys, ranked against each other: only records keyed by the same call
// can be compared.
std::vector<KeyedRecord> keyed(std::vector<FIAPResultRecord> records);
std::vector<KeyedRecord> keyed(const QList<FIAPResultRecord> &records);
QList<FIAPResultRecord> plain(const std::vector<KeyedRecord> &records);

bool recordPrecedes(const KeyedRecord &a, const KeyedRecord &b);
bool capOrderPrecedes(const KeyedRecord &a, const KeyedRecord &b);

// The records split by image id, the groups in the order their first record appears and each
// group in the given order.
std::vector<std::vector<KeyedRecord>> groupedByImage(std::vector<KeyedRecord> records);

// A work after the cap, with its eligible records still keyed and the rank of its title.
struct KeyedWork {
    FIAPWorkEligibility work;
    std::vector<KeyedRecord> eligible;
    int titleRank = 0;
};

KeyedWork workEligibility(const QString &imageID, std::vector<KeyedRecord> records);

// Every image's work, ordered by title ignoring case.
std::vector<KeyedWork> worksByTitle(std::vector<KeyedRecord> records);

} // namespace FIAPRecordOrdering
