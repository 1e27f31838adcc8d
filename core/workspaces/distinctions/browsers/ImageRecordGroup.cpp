/*
 * Groups entries by master image for the records browsers. The hash grouping keys every entry,
 * giving an entry without an image a key of its own, while makeImageRecordGroups builds ordered
 * groups only for entries with an image. It sorts each group's entries newest salon first using
 * one SalonNameRanks built over the whole input, then orders the groups by image title. Selection
 * picks the group with a matching id or falls back to the first.
 */
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"

#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"
#include "workspaces/distinctions/browsers/ImageTitleOrder.h"

QString imageGroupKey(const EntryModel &entry)
{
    if (const ImageModel *image = entry.image())
        return image->id();
    // The entry's id in the key keeps entries without an image apart from each other.
    return QStringLiteral("missing-image-") + entry.id();
}

QHash<QString, QList<EntryModel *>> groupEntriesByImageKey(const QList<EntryModel *> &entries)
{
    QHash<QString, QList<EntryModel *>> groups;
    for (EntryModel *entry : entries)
        groups[imageGroupKey(*entry)].append(entry);
    return groups;
}

QList<ImageRecordGroup> makeImageRecordGroups(const QList<EntryModel *> &entries)
{
    // Grouped by key in order of first appearance; an entry without an image forms a key of its
    // own whose group is dropped, so such entries are simply passed over.
    QList<ImageRecordGroup> groups;
    // Maps each image id to its group's position, so later entries of the same image join that
    // group directly.
    QHash<QString, qsizetype> indexOfKey;
    for (EntryModel *entry : entries) {
        ImageModel *image = entry->image();
        if (!image)
            continue;
        auto found = indexOfKey.constFind(image->id());
        if (found == indexOfKey.constEnd()) {
            // The iterator returned by insert points at the new position and is used at once
            // below.
            found = indexOfKey.insert(image->id(), groups.size());
            groups.append(ImageRecordGroup{image->id(), image->title(), image, {}});
        }
        groups[*found].entries.append(entry);
    }
    // One rank table over all input entries serves every group's sort, instead of ranking names
    // again per group.
    const SalonNameRanks salonRanks(entries);
    for (ImageRecordGroup &group : groups)
        salonRanks.sortNewestSalonFirst(group.entries);
    sortGroupsByImageTitle(groups);
    return groups;
}

const ImageRecordGroup *selectedImageRecordGroup(const QList<ImageRecordGroup> &groups,
                                                 const std::optional<QString> &selectedImageID)
{
    if (groups.isEmpty())
        return nullptr;
    if (selectedImageID) {
        for (const ImageRecordGroup &group : groups) {
            if (group.id == *selectedImageID)
                return &group;
        }
    }
    // The pointer points into groups, so it lasts only while that list is neither changed nor
    // destroyed.
    return &groups.front();
}
