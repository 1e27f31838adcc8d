/*
 * Gives a record its entry's id and groups records by master image id, with one hash lookup per
 * record.
 */
#include "engines/FIAPResultRecord.h"

#include "models/EntryModel.h"

QString FIAPResultRecord::id() const
{
    return entry ? entry->id() : QString();
}

QHash<QString, QList<FIAPResultRecord>> groupFIAPResultRecordsByImageID(const QList<FIAPResultRecord> &records)
{
    QHash<QString, QList<FIAPResultRecord>> groups;
    for (const FIAPResultRecord &record : records)
        groups[record.imageID].append(record);
    return groups;
}
