#pragma once

// The FIAP records of one image as the FIAP screens show them: the eligible results and the
// results the audit left out. The builders return the groups in the map's own order; callers put
// them in the image-title order (sortGroupsByImageTitle).

#include <QHash>
#include <QList>
#include <QString>

#include "engines/FIAPAudit.h"
#include "engines/FIAPResultRecord.h"

struct FIAPImageRecordGroup {
    // The image's id.
    QString id;
    QString imageTitle;
    // Newest salon first, equal instants by salon name.
    QList<FIAPResultRecord> records;
};

struct FIAPExcludedImageGroup {
    // The image's id, or "missing-image-" and the entry's id for a record without an image.
    QString id;
    QString imageTitle;
    // Newest salon first, equal instants by the record's salon name.
    QList<FIAPExcludedRecord> records;
};

// The records under imageGroupKey of their entries, each list in input order.
QHash<QString, QList<FIAPExcludedRecord>> groupExcludedRecordsByImageKey(const QList<FIAPExcludedRecord> &records);

// One group per key: the first record's imageTitle ("Untitled image" for an empty list) and the
// records sorted stably.
QList<FIAPImageRecordGroup> makeFIAPImageRecordGroups(const QHash<QString, QList<FIAPResultRecord>> &recordsByImage);
QList<FIAPExcludedImageGroup> makeFIAPExcludedImageGroups(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey);

// The same groups with each group's records still in the map's order, for a caller that puts a
// group's records in order only when it shows them (sortFIAPGroupRecords).
QList<FIAPImageRecordGroup> makeUnsortedFIAPImageRecordGroups(const QHash<QString, QList<FIAPResultRecord>> &recordsByImage);
QList<FIAPExcludedImageGroup> makeUnsortedFIAPExcludedImageGroups(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey);

// The groups the two above make of the grouped records, made straight from the records in one
// pass: eligible records by image id; of the excluded records, only those from a salon with FIAP
// patronage, by imageGroupKey. Each group's records keep the input order.
QList<FIAPImageRecordGroup> unsortedFIAPImageRecordGroups(const QList<FIAPResultRecord> &records);
QList<FIAPExcludedImageGroup> unsortedPatronisedFIAPExcludedImageGroups(const QList<FIAPExcludedRecord> &records);

// Sorts one group's records stably as the builders above do.
void sortFIAPGroupRecords(FIAPImageRecordGroup &group);
void sortFIAPGroupRecords(FIAPExcludedImageGroup &group);
