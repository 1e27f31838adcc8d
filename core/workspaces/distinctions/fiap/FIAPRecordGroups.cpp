#include "workspaces/distinctions/fiap/FIAPRecordGroups.h"

#include "models/EntryModel.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"

QHash<QString, QList<FIAPExcludedRecord>> groupExcludedRecordsByImageKey(const QList<FIAPExcludedRecord> &records)
{
    QHash<QString, QList<FIAPExcludedRecord>> groups;
    for (const FIAPExcludedRecord &record : records)
        groups[imageGroupKey(*record.entry)].append(record);
    return groups;
}

namespace {

const QString untitledImage = QStringLiteral("Untitled image");

template <typename Group, typename Record>
QList<Group> groupsInMapOrder(const QHash<QString, QList<Record>> &recordsByKey)
{
    QList<Group> groups;
    groups.reserve(recordsByKey.size());
    for (auto it = recordsByKey.cbegin(); it != recordsByKey.cend(); ++it)
        groups.append(Group{it.key(), it->isEmpty() ? untitledImage : it->front().imageTitle, *it});
    return groups;
}

} // namespace

QList<FIAPImageRecordGroup> makeFIAPImageRecordGroups(const QHash<QString, QList<FIAPResultRecord>> &recordsByImage)
{
    QList<FIAPImageRecordGroup> groups = makeUnsortedFIAPImageRecordGroups(recordsByImage);
    // Every salon is ranked once for all the groups.
    const SalonNameRanks salonRanks(recordsByImage);
    for (FIAPImageRecordGroup &group : groups)
        salonRanks.sortNewestSalonFirst(group.records);
    return groups;
}

QList<FIAPExcludedImageGroup> makeFIAPExcludedImageGroups(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey)
{
    QList<FIAPExcludedImageGroup> groups = makeUnsortedFIAPExcludedImageGroups(recordsByKey);
    // Every salon name is ranked once for all the groups.
    const ExcludedRecordNameRanks nameRanks(recordsByKey);
    for (FIAPExcludedImageGroup &group : groups)
        nameRanks.sortNewestSalonFirst(group.records);
    return groups;
}

QList<FIAPImageRecordGroup> makeUnsortedFIAPImageRecordGroups(const QHash<QString, QList<FIAPResultRecord>> &recordsByImage)
{
    return groupsInMapOrder<FIAPImageRecordGroup>(recordsByImage);
}

QList<FIAPExcludedImageGroup> makeUnsortedFIAPExcludedImageGroups(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey)
{
    return groupsInMapOrder<FIAPExcludedImageGroup>(recordsByKey);
}

void sortFIAPGroupRecords(FIAPImageRecordGroup &group)
{
    sortFIAPResultRecordsNewestSalonFirst(group.records);
}

void sortFIAPGroupRecords(FIAPExcludedImageGroup &group)
{
    sortExcludedRecords(group.records);
}
