#pragma once

// One master image's qualifying entries for a federation's records browser, and the operations
// that make and choose the groups. The five federations share one group type.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class EntryModel;
class ImageModel;

struct ImageRecordGroup {
    // The group key: the image's id.
    QString id;
    // The image's title when the group was made, as stored (may be empty).
    QString imageTitle;
    // Never null.
    ImageModel *image = nullptr;
    // Never empty, newest salon first (entry salon-date order).
    QList<EntryModel *> entries;
};

using PSAImageRecordGroup = ImageRecordGroup;
using GPUImageRecordGroup = ImageRecordGroup;
using IAAPImageRecordGroup = ImageRecordGroup;
using UKICPGImageRecordGroup = ImageRecordGroup;
using BPEImageRecordGroup = ImageRecordGroup;

// The image's id, or "missing-image-" followed by the entry's id for an entry without an image.
QString imageGroupKey(const EntryModel &entry);

// The entries under their group keys, each list in input order.
QHash<QString, QList<EntryModel *>> groupEntriesByImageKey(const QList<EntryModel *> &entries);

// One group per image of the given entries (entries without an image are left out), each
// group's entries in the entry salon-date order, the groups in the image-title order.
QList<ImageRecordGroup> makeImageRecordGroups(const QList<EntryModel *> &entries);

// The group whose id equals the selection exactly, else the first group; none without groups.
const ImageRecordGroup *selectedImageRecordGroup(const QList<ImageRecordGroup> &groups,
                                                 const std::optional<QString> &selectedImageID);
