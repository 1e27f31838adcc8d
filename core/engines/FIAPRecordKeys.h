#pragma once

// What the orderings of FIAP result records compare, worked out once per record: the ranks of
// the title and of the salon name under the case-insensitive comparison (each distinct text is
// ranked once, through CollationRanks), the title's identity under canonical equality, the
// patronage year and the salon's closing time. The sorts of the engine order positions of
// records by these integers, so a record is never moved or copied to be sorted. Used inside the
// FIAP engine only.

#include <QList>
#include <QString>
#include <limits>
#include <vector>

#include "engines/FIAPResultRecord.h"
#include "platform/CollationRanks.h"

class SalonModel;

namespace FIAPRecordKeys {

// An absent year or closing time: later than every value.
inline constexpr qint64 absent = std::numeric_limits<qint64>::max();

struct RecordKey {
    // Equal for canonically equal titles only.
    int titleIdentity = 0;
    int titleRank = 0;
    // The rank of the salon's name as stored (empty without a salon).
    int salonRank = 0;
    qint64 year = absent;
    qint64 closingTime = absent;
};

// Record order: titles that are not canonically equal by their rank, equal titles by salon name.
// Titles that differ only in case precede neither way.
inline bool recordPrecedes(const RecordKey &a, const RecordKey &b)
{
    if (a.titleIdentity != b.titleIdentity)
        return a.titleRank < b.titleRank;
    return a.salonRank < b.salonRank;
}

// Cap order: by year, then by closing time (absent ones last), then in record order.
inline bool capOrderPrecedes(const RecordKey &a, const RecordKey &b)
{
    if (a.year != b.year)
        return a.year < b.year;
    if (a.closingTime != b.closingTime)
        return a.closingTime < b.closingTime;
    return recordPrecedes(a, b);
}

// The closing time of a salon, absent without a salon or a valid closing date.
qint64 closingTimeOf(const SalonModel *salon);

// Collects the texts of records one by one and ranks them together; only keys made by one
// ranking can be compared.
class KeyRanking
{
public:
    // The slot of a text, for add() and for rankOf().
    qsizetype textSlot(const QString &text) { return m_ranks.add(text); }

    // Adds a record's key; returns its position among the keys.
    std::size_t add(qsizetype titleSlot, qsizetype salonNameSlot, qint64 year, qint64 closingTime);

    // Ranks every text and gives the keys, in the order they were added.
    std::vector<RecordKey> rank();

    int rankOf(qsizetype slot) const { return m_ranks.rankOf(slot); }
    const QString &textOf(qsizetype slot) const { return m_ranks.textOf(slot); }
    qsizetype slotCount() const { return m_ranks.size(); }

private:
    struct Pending {
        qsizetype titleSlot;
        qsizetype salonNameSlot;
        qint64 year;
        qint64 closingTime;
    };
    CollationRanks m_ranks;
    std::vector<Pending> m_pending;
};

// The keys of the records at the given positions (all of them when positions is null), in that
// order.
std::vector<RecordKey> keysOf(const QList<FIAPResultRecord> &records,
                              const std::vector<int> *positions = nullptr);

// One work's records split by the per-work cap, as positions into the keys.
struct WorkSplit {
    // Every record, in cap order.
    std::vector<int> capOrder;
    // The records that count, in record order.
    std::vector<int> eligible;
    // The records beyond the limit, then those without a year, in record order.
    std::vector<int> capped;
};

// Sorts the members (positions into keys, in the order given) into cap order and splits them.
// Each list is cleared first, so one split can be reused for every work.
void splitWork(const std::vector<int> &members, const std::vector<RecordKey> &keys, WorkSplit &split);

// The records at the positions, in that order.
QList<FIAPResultRecord> recordsAt(const QList<FIAPResultRecord> &records, const std::vector<int> &positions);

// Reorders the list so that its element i is the one that was at order[i]; moves only.
template <typename T> void permuteInPlace(QList<T> &items, const std::vector<int> &order)
{
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        // Follow the cycle through start: each place takes the element from where order says.
        T held = std::move(items[qsizetype(start)]);
        std::size_t place = start;
        while (true) {
            placed[place] = true;
            const auto from = std::size_t(order[place]);
            if (from == start) {
                items[qsizetype(place)] = std::move(held);
                break;
            }
            items[qsizetype(place)] = std::move(items[qsizetype(from)]);
            place = from;
        }
    }
}

} // namespace FIAPRecordKeys
