/*
 * Checks a decoded document in stages and returns the first failure: the header values, then sets
 * of identifiers built for each record kind, whose sizes reveal duplicates and which the entry
 * loop then reuses to look up each entry's image and salon.
 */
#include "backup/BackupDocument.h"

#include <QSet>

std::optional<BackupError> validateBackupDocument(const BackupDocument &document)
{
    if (document.appName != u"Velorine" || document.formatVersion != 1 || document.appVersion.isEmpty()
        || document.appBuild.isEmpty())
        return BackupError::invalidBackup();

    QSet<QString> imageIDs;
    imageIDs.reserve(document.images.size());
    for (const ImageRecord &image : document.images)
        imageIDs.insert(image.id);
    QSet<QString> salonIDs;
    salonIDs.reserve(document.salons.size());
    for (const SalonRecord &salon : document.salons)
        salonIDs.insert(salon.id);
    // A set smaller than its list means an identifier was repeated: images with identifiers a, b,
    // a give a set of two.
    if (imageIDs.size() < document.images.size() || salonIDs.size() < document.salons.size())
        return BackupError::duplicateIdentifiers();

    QSet<QString> entryIDs;
    entryIDs.reserve(document.entries.size());
    for (const EntryRecord &entry : document.entries)
        entryIDs.insert(entry.id);
    if (entryIDs.size() < document.entries.size())
        return BackupError::duplicateIdentifiers();

    // An absent imageID or salonID is not checked.
    for (const EntryRecord &entry : document.entries) {
        if ((entry.imageID && !imageIDs.contains(*entry.imageID))
            || (entry.salonID && !salonIDs.contains(*entry.salonID)))
            return BackupError::brokenRelationship();
    }
    return std::nullopt;
}
