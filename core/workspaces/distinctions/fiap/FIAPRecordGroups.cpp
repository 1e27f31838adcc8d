/*
 * Builds per-image groups of FIAP records for the review screens in two ways. From a map already
 * keyed by image, the groups come out in the hash's iteration order; from a record list in one
 * pass, they come out in first-seen order. The sorted builders rank salons once across all groups
 * and then sort each group's records with those ranks. The unsorted builders leave records in
 * input order for sortFIAPGroupRecords to sort later, one group at a time. Ordering groups by
 * image title is left to callers.
 */
#include "workspaces/distinctions/fiap/FIAPRecordGroups.h"

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"

QHash<QString, QList<FIAPExcludedRecord>> groupExcludedRecordsByImageKey(const QList<FIAPExcludedRecord> &records)
{
    QHash<QString, QList<FIAPExcludedRecord>> groups;
    // Dereferences each record's entry, so every record passed here must have one.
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

QList<FIAPImageRecordGroup> unsortedFIAPImageRecordGroups(const QList<FIAPResultRecord> &records)
{
    QList<FIAPImageRecordGroup> groups;
    // Groups are told apart by the image's id. The id of an image is looked up once, when its
    // first record comes; its other records reach their group through the image itself.
    QHash<QString, qsizetype> groupOfID;
    // The pointer map skips the id lookup for later records of an image already seen; records with
    // no entry or no image fall back to the id map every time.
    QHash<const ImageModel *, qsizetype> groupOfImage;
    const auto groupOf = [&](const FIAPResultRecord &record) {
        auto found = groupOfID.constFind(record.imageID);
        if (found == groupOfID.cend()) {
            // A new group's index is its position in groups, and groups are only appended, so
            // stored indices stay valid.
            found = groupOfID.insert(record.imageID, groups.size());
            groups.append(FIAPImageRecordGroup{record.imageID, record.imageTitle, {}});
        }
        return *found;
    };
    for (const FIAPResultRecord &record : records) {
        // A record with no entry is still grouped, by its imageID.
        const ImageModel *image = record.entry ? record.entry->image() : nullptr;
        qsizetype group = 0;
        if (image) {
            auto found = groupOfImage.constFind(image);
            if (found == groupOfImage.cend())
                found = groupOfImage.insert(image, groupOf(record));
            group = *found;
        } else {
            group = groupOf(record);
        }
        // For example, records for images A, B, A give two groups: A with two records in input
        // order, then B.
        groups[group].records.append(record);
    }
    return groups;
}

QList<FIAPExcludedImageGroup> unsortedPatronisedFIAPExcludedImageGroups(const QList<FIAPExcludedRecord> &records)
{
    QList<FIAPExcludedImageGroup> groups;
    // The key of an image is made once, when its first record comes; records of one image reach
    // their group through the image itself.
    QHash<QString, qsizetype> groupOfKey;
    QHash<const ImageModel *, qsizetype> groupOfImage;
    const auto groupOf = [&](const QString &key, const QString &title) {
        auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.cend()) {
            found = groupOfKey.insert(key, groups.size());
            groups.append(FIAPExcludedImageGroup{key, title, {}});
        }
        return *found;
    };
    for (const FIAPExcludedRecord &record : records) {
        const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
        // Records with no entry, no salon, or a salon without FIAP patronage are dropped, the same
        // filter patronisedExcludedRecords applies.
        if (!salon || !salon->hasFIAPPatronage())
            continue;
        qsizetype group = 0;
        if (const ImageModel *image = record.entry->image()) {
            auto found = groupOfImage.constFind(image);
            if (found == groupOfImage.cend())
                found = groupOfImage.insert(image, groupOf(imageGroupKey(*record.entry), record.imageTitle));
            group = *found;
        } else {
            // Records without an image are looked up by their key every time, since there is no
            // image pointer to cache.
            group = groupOf(imageGroupKey(*record.entry), record.imageTitle);
        }
        groups[group].records.append(record);
    }
    return groups;
}

void sortFIAPGroupRecords(FIAPImageRecordGroup &group)
{
    sortFIAPResultRecordsNewestSalonFirst(group.records);
}

void sortFIAPGroupRecords(FIAPExcludedImageGroup &group)
{
    sortExcludedRecords(group.records);
}
