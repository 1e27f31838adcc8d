/*
 * Orders FIAP result records that carry their own keys and applies the per-work cap to them. keyed
 * adds every title and salon name to one CollationRanks and ranks them. It then pairs each record
 * with its title identity, both ranks and its salon's closing time. worksByTitle groups the keyed
 * records by image id and runs workEligibility on each group, which sorts the group into cap order
 * and splits it into eligible and capped records. The works are then ordered by title rank.
 * Records keyed by separate calls have unrelated ranks and must not be compared.
 */
#include "engines/FIAPRecordOrdering.h"

#include <QHash>

#include "engines/FIAPEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"

namespace FIAPRecordOrdering {

namespace {

const SalonModel *salonOf(const FIAPResultRecord &record)
{
    return record.entry ? record.entry->salon() : nullptr;
}

// Absent when there is no salon, no closing date or an invalid one; capOrderPrecedes puts absent
// times last.
std::optional<qint64> closingTimeOf(const FIAPResultRecord &record)
{
    const SalonModel *salon = salonOf(record);
    if (!salon || !salon->closingDate() || !salon->closingDate()->isValid())
        return std::nullopt;
    return salon->closingDate()->toMSecsSinceEpoch();
}

} // namespace

std::vector<KeyedRecord> keyed(std::vector<FIAPResultRecord> records)
{
    CollationRanks ranks;
    // The slots are kept so that the ranks can be read after ranks.rank() has ranked all the texts
    // together.
    std::vector<std::pair<qsizetype, qsizetype>> textSlots;
    textSlots.reserve(records.size());
    for (const FIAPResultRecord &record : records) {
        const SalonModel *salon = salonOf(record);
        textSlots.emplace_back(ranks.add(record.imageTitle), ranks.add(salon ? salon->name() : QString()));
    }
    ranks.rank();

    // Canonical equality of titles: one composed form per distinct title text.
    std::vector<int> identityOfSlot(static_cast<std::size_t>(ranks.size()), -1);
    QHash<QString, int> composedIdentities;

    std::vector<KeyedRecord> result;
    result.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto [titleSlot, salonSlot] = textSlots[i];
        int &identity = identityOfSlot[static_cast<std::size_t>(titleSlot)];
        // Each title slot is normalised once. Slots whose NFC forms match get one identity,
        // numbered from 0 in first-seen order.
        if (identity < 0) {
            const QString composed = ranks.textOf(titleSlot).normalized(QString::NormalizationForm_C);
            auto found = composedIdentities.constFind(composed);
            if (found == composedIdentities.constEnd())
                found = composedIdentities.insert(composed, int(composedIdentities.size()));
            identity = *found;
        }
        // Read before the next line, which moves the record out of the by-value vector.
        const std::optional<qint64> closingTime = closingTimeOf(records[i]);
        result.push_back(KeyedRecord{std::move(records[i]), identity, ranks.rankOf(titleSlot),
                                     ranks.rankOf(salonSlot), closingTime});
    }
    return result;
}

std::vector<KeyedRecord> keyed(const QList<FIAPResultRecord> &records)
{
    // Copies the list into a vector so the by-value overload can move from it.
    return keyed(std::vector<FIAPResultRecord>(records.cbegin(), records.cend()));
}

QList<FIAPResultRecord> plain(const std::vector<KeyedRecord> &records)
{
    QList<FIAPResultRecord> result;
    result.reserve(static_cast<qsizetype>(records.size()));
    for (const KeyedRecord &record : records)
        result.append(record.record);
    return result;
}

bool recordPrecedes(const KeyedRecord &a, const KeyedRecord &b)
{
    if (a.titleIdentity != b.titleIdentity)
        return a.titleRank < b.titleRank;
    return a.salonRank < b.salonRank;
}

bool capOrderPrecedes(const KeyedRecord &a, const KeyedRecord &b)
{
    const std::optional<qint64> &yearA = a.record.patronageYear;
    const std::optional<qint64> &yearB = b.record.patronageYear;
    // Example: 2019 against 2021 puts 2019 first, and 2019 against no year also puts 2019 first.
    // Equal years, both absent included, fall through to the closing time.
    if (yearA != yearB) {
        // An absent year counts as later than every year.
        if (!yearA)
            return false;
        if (!yearB)
            return true;
        return *yearA < *yearB;
    }
    if (a.closingTime != b.closingTime) {
        if (!a.closingTime)
            return false;
        if (!b.closingTime)
            return true;
        return *a.closingTime < *b.closingTime;
    }
    return recordPrecedes(a, b);
}

std::vector<std::vector<KeyedRecord>> groupedByImage(std::vector<KeyedRecord> records)
{
    std::vector<std::vector<KeyedRecord>> groups;
    QHash<QString, std::size_t> groupIndex;
    for (KeyedRecord &record : records) {
        // A hash from image id to group index keeps the groups in first-appearance order. A group
        // is created only when a record joins it, so none is empty.
        auto found = groupIndex.constFind(record.record.imageID);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(record.record.imageID, groups.size());
            groups.emplace_back();
        }
        groups[*found].push_back(std::move(record));
    }
    return groups;
}

KeyedWork workEligibility(const QString &imageID, std::vector<KeyedRecord> records)
{
    // Stable, so records whose keys tie keep their given order.
    stableSortInPlace(records, capOrderPrecedes);

    std::vector<KeyedRecord> eligible;
    std::vector<KeyedRecord> capped;
    std::vector<KeyedRecord> withoutYear;
    qint64 countedFromCappedYears = 0;
    // Years before firstCappedYear always count. From that year on, only the first
    // postReformResultsPerWork records in cap order count, earliest year and closing time first,
    // and the rest are capped.
    for (const KeyedRecord &record : records) {
        const std::optional<qint64> &year = record.record.patronageYear;
        if (!year) {
            withoutYear.push_back(record);
        } else if (*year < FIAPEngine::firstCappedYear) {
            eligible.push_back(record);
        } else if (countedFromCappedYears < FIAPEngine::postReformResultsPerWork) {
            eligible.push_back(record);
            ++countedFromCappedYears;
        } else {
            capped.push_back(record);
        }
    }
    // Records without a year follow the ones beyond the limit before the capped list is sorted.
    capped.insert(capped.end(), withoutYear.begin(), withoutYear.end());
    stableSortInPlace(eligible, recordPrecedes);
    stableSortInPlace(capped, recordPrecedes);

    FIAPWorkEligibility work;
    work.imageID = imageID;
    // The title comes from the first record in cap order, the one with the earliest year, not the
    // first in record order. The fallback applies only to an empty list.
    work.imageTitle = records.empty() ? QStringLiteral("Untitled image") : records.front().record.imageTitle;
    work.recordedRecords = plain(records);
    work.eligibleRecords = plain(eligible);
    work.cappedRecords = plain(capped);
    // The work sorts by the rank of that same cap-order first title.
    const int titleRank = records.empty() ? 0 : records.front().titleRank;
    return KeyedWork{std::move(work), std::move(eligible), titleRank};
}

std::vector<KeyedWork> worksByTitle(std::vector<KeyedRecord> records)
{
    std::vector<KeyedWork> works;
    for (std::vector<KeyedRecord> &group : groupedByImage(std::move(records))) {
        // front() is safe because groupedByImage never yields an empty group.
        const QString imageID = group.front().record.imageID;
        works.push_back(workEligibility(imageID, std::move(group)));
    }
    // Stable, so works whose titles rank equally keep the order in which their images first
    // appeared.
    stableSortInPlace(works, [](const KeyedWork &a, const KeyedWork &b) { return a.titleRank < b.titleRank; });
    return works;
}

} // namespace FIAPRecordOrdering
