#include "engines/FIAPRecordOrdering.h"

#include <QHash>

#include "engines/FIAPEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace FIAPRecordOrdering {

namespace {

std::optional<qint64> closingTimeOf(const FIAPResultRecord &record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    if (!salon || !salon->closingDate() || !salon->closingDate()->isValid())
        return std::nullopt;
    return salon->closingDate()->toMSecsSinceEpoch();
}

} // namespace

KeyedRecord keyed(FIAPResultRecord record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    const QString salonName = salon ? salon->name() : QString();
    QString composedTitle = record.imageTitle.normalized(QString::NormalizationForm_C);
    QCollatorSortKey titleKey = TextServices::localizedCaseInsensitiveSortKey(record.imageTitle);
    QCollatorSortKey salonKey = TextServices::localizedCaseInsensitiveSortKey(salonName);
    const std::optional<qint64> closingTime = closingTimeOf(record);
    return KeyedRecord{std::move(record), std::move(composedTitle), std::move(titleKey), std::move(salonKey),
                       closingTime};
}

std::vector<KeyedRecord> keyed(const QList<FIAPResultRecord> &records)
{
    std::vector<KeyedRecord> result;
    result.reserve(static_cast<std::size_t>(records.size()));
    for (const FIAPResultRecord &record : records)
        result.push_back(keyed(record));
    return result;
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
    if (a.composedTitle != b.composedTitle)
        return a.titleKey.compare(b.titleKey) < 0;
    return a.salonKey.compare(b.salonKey) < 0;
}

bool capOrderPrecedes(const KeyedRecord &a, const KeyedRecord &b)
{
    const std::optional<qint64> &yearA = a.record.patronageYear;
    const std::optional<qint64> &yearB = b.record.patronageYear;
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

std::vector<std::vector<KeyedRecord>> groupedByImage(const std::vector<KeyedRecord> &records)
{
    std::vector<std::vector<KeyedRecord>> groups;
    QHash<QString, std::size_t> groupIndex;
    for (const KeyedRecord &record : records) {
        auto found = groupIndex.constFind(record.record.imageID);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(record.record.imageID, groups.size());
            groups.emplace_back();
        }
        groups[*found].push_back(record);
    }
    return groups;
}

KeyedWork workEligibility(const QString &imageID, std::vector<KeyedRecord> records)
{
    stableSortInPlace(records, capOrderPrecedes);

    std::vector<KeyedRecord> eligible;
    std::vector<KeyedRecord> capped;
    std::vector<KeyedRecord> withoutYear;
    qint64 countedFromCappedYears = 0;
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
    work.imageTitle = records.empty() ? QStringLiteral("Untitled image") : records.front().record.imageTitle;
    work.recordedRecords = plain(records);
    work.eligibleRecords = plain(eligible);
    work.cappedRecords = plain(capped);
    QCollatorSortKey titleKey = TextServices::localizedCaseInsensitiveSortKey(work.imageTitle);
    return KeyedWork{std::move(work), std::move(eligible), std::move(titleKey)};
}

std::vector<KeyedWork> worksByTitle(const std::vector<KeyedRecord> &records)
{
    std::vector<KeyedWork> works;
    for (std::vector<KeyedRecord> &group : groupedByImage(records)) {
        const QString imageID = group.front().record.imageID;
        works.push_back(workEligibility(imageID, std::move(group)));
    }
    stableSortInPlace(works, [](const KeyedWork &a, const KeyedWork &b) { return a.titleKey.compare(b.titleKey) < 0; });
    return works;
}

} // namespace FIAPRecordOrdering
