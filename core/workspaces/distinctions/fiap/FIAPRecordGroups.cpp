#include "workspaces/distinctions/fiap/FIAPRecordGroups.h"

#include "models/EntryModel.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"

namespace {

const QString untitledImage = QStringLiteral("Untitled image");

} // namespace

QHash<QString, QList<FIAPExcludedRecord>> groupExcludedRecordsByImageKey(const QList<FIAPExcludedRecord> &records)
{
    QHash<QString, QList<FIAPExcludedRecord>> groups;
    for (const FIAPExcludedRecord &record : records)
        groups[imageGroupKey(*record.entry)].append(record);
    return groups;
}

QList<FIAPImageRecordGroup> makeFIAPImageRecordGroups(const QHash<QString, QList<FIAPResultRecord>> &recordsByImage)
{
    // Every salon is ranked once for all the groups.
    const SalonNameRanks salonRanks(recordsByImage);
    QList<FIAPImageRecordGroup> groups;
    groups.reserve(recordsByImage.size());
    for (auto it = recordsByImage.cbegin(); it != recordsByImage.cend(); ++it) {
        FIAPImageRecordGroup group{it.key(), it->isEmpty() ? untitledImage : it->front().imageTitle, *it};
        salonRanks.sortNewestSalonFirst(group.records);
        groups.append(std::move(group));
    }
    return groups;
}

QList<FIAPExcludedImageGroup> makeFIAPExcludedImageGroups(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey)
{
    // Every salon name is ranked once for all the groups.
    const ExcludedRecordNameRanks nameRanks(recordsByKey);
    QList<FIAPExcludedImageGroup> groups;
    groups.reserve(recordsByKey.size());
    for (auto it = recordsByKey.cbegin(); it != recordsByKey.cend(); ++it) {
        FIAPExcludedImageGroup group{it.key(), it->isEmpty() ? untitledImage : it->front().imageTitle, *it};
        nameRanks.sortNewestSalonFirst(group.records);
        groups.append(std::move(group));
    }
    return groups;
}
