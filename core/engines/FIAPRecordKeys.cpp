/*
 * Turns FIAP result records into integer sort keys and splits one work's records by the per-work
 * cap. keysOf feeds every record's title and salon name into a single KeyRanking and only then
 * calls rank(), so all of the texts are ranked together before any key is built. recordPrecedes
 * and capOrderPrecedes then compare the keys it returns. splitWork sorts a work's positions by
 * those keys into cap order and divides them into eligible and capped lists, leaving the records
 * untouched until recordsAt copies them out.
 */
#include "engines/FIAPRecordKeys.h"

#include <QHash>

#include "engines/FIAPEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"

namespace FIAPRecordKeys {

qint64 closingTimeOf(const SalonModel *salon)
{
    // A missing salon, a missing date and an invalid date all give absent, which sorts after every
    // real time in cap order.
    if (!salon || !salon->closingDate() || !salon->closingDate()->isValid())
        return absent;
    return salon->closingDate()->toMSecsSinceEpoch();
}

std::size_t KeyRanking::add(qsizetype titleSlot, qsizetype salonNameSlot, qint64 year, qint64 closingTime)
{
    m_pending.push_back(Pending{titleSlot, salonNameSlot, year, closingTime});
    return m_pending.size() - 1;
}

std::vector<RecordKey> KeyRanking::rank()
{
    // Every added text is ranked here, before any key reads a rank.
    m_ranks.rank();
    // Canonical equality of titles: one composed form per distinct title text.
    std::vector<int> identityOfSlot(static_cast<std::size_t>(m_ranks.size()), -1);
    QHash<QString, int> composedIdentities;

    std::vector<RecordKey> keys;
    keys.reserve(m_pending.size());
    for (const Pending &pending : m_pending) {
        // The identity is cached per title slot, so each slot is normalised once. Titles whose
        // composed forms match share an identity, e.g. a precomposed é and an e followed by a
        // combining accent.
        int &identity = identityOfSlot[static_cast<std::size_t>(pending.titleSlot)];
        if (identity < 0) {
            const QString composed =
                m_ranks.textOf(pending.titleSlot).normalized(QString::NormalizationForm_C);
            auto found = composedIdentities.constFind(composed);
            if (found == composedIdentities.constEnd())
                found = composedIdentities.insert(composed, int(composedIdentities.size()));
            identity = *found;
        }
        keys.push_back(RecordKey{identity, m_ranks.rankOf(pending.titleSlot),
                                 m_ranks.rankOf(pending.salonNameSlot), pending.year, pending.closingTime});
    }
    // Emptied so that a later rank() keys only records added after this call.
    m_pending.clear();
    return keys;
}

std::vector<RecordKey> keysOf(const QList<FIAPResultRecord> &records, const std::vector<int> *positions)
{
    KeyRanking ranking;
    const auto addRecord = [&ranking](const FIAPResultRecord &record) {
        const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
        ranking.add(ranking.textSlot(record.imageTitle), ranking.textSlot(salon ? salon->name() : QString()),
                    record.patronageYear.value_or(absent), closingTimeOf(salon));
    };
    if (positions) {
        for (const int position : *positions)
            addRecord(records.at(position));
    } else {
        for (const FIAPResultRecord &record : records)
            addRecord(record);
    }
    return ranking.rank();
}

void splitWork(const std::vector<int> &members, const std::vector<RecordKey> &keys, WorkSplit &split)
{
    const auto capPrecedes = [&keys](int a, int b) {
        return capOrderPrecedes(keys[std::size_t(a)], keys[std::size_t(b)]);
    };
    const auto recordOrder = [&keys](int a, int b) {
        return recordPrecedes(keys[std::size_t(a)], keys[std::size_t(b)]);
    };
    split.capOrder.assign(members.begin(), members.end());
    // A stable sort, so members whose keys tie keep their given order.
    stableSortInPlace(split.capOrder, capPrecedes);

    split.eligible.clear();
    split.capped.clear();
    std::size_t withoutYear = 0;
    qint64 countedFromCappedYears = 0;
    // Years before firstCappedYear always count. From that year on, only the first
    // postReformResultsPerWork records in cap order count, earliest year and then earliest closing
    // time first, and the rest are capped. Absent years sort last, so they form the tail that is
    // appended below.
    for (const int position : split.capOrder) {
        const qint64 year = keys[std::size_t(position)].year;
        if (year == absent) {
            ++withoutYear;
        } else if (year < FIAPEngine::firstCappedYear) {
            split.eligible.push_back(position);
        } else if (countedFromCappedYears < FIAPEngine::postReformResultsPerWork) {
            split.eligible.push_back(position);
            ++countedFromCappedYears;
        } else {
            split.capped.push_back(position);
        }
    }
    // Records without a year come last in cap order; they follow the ones beyond the limit
    // before the capped list is sorted.
    split.capped.insert(split.capped.end(), split.capOrder.end() - std::ptrdiff_t(withoutYear),
                        split.capOrder.end());
    stableSortInPlace(split.eligible, recordOrder);
    stableSortInPlace(split.capped, recordOrder);
}

QList<FIAPResultRecord> recordsAt(const QList<FIAPResultRecord> &records, const std::vector<int> &positions)
{
    QList<FIAPResultRecord> result;
    result.reserve(qsizetype(positions.size()));
    for (const int position : positions)
        result.append(records.at(position));
    return result;
}

} // namespace FIAPRecordKeys
