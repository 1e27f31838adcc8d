/*
 * Counts the distinct countries and works among the counted records, and the capped records of
 * every work.
 */
#include "engines/FIAPStatus.h"

#include <QSet>

#include "platform/TextServices.h"

qint64 FIAPStatus::countryCount() const
{
    // Countries are compared by their canonical key, so raw values with the same key count once.
    QSet<QString> countries;
    for (const FIAPResultRecord &record : records)
        countries.insert(TextServices::canonicalKey(record.country.rawValue()));
    return countries.size();
}

qint64 FIAPStatus::workCount() const
{
    QSet<QString> works;
    for (const FIAPResultRecord &record : records)
        works.insert(record.imageID);
    return works.size();
}

qint64 FIAPStatus::cappedResultCount() const
{
    qint64 count = 0;
    for (const FIAPWorkEligibility &work : workEligibility)
        count += work.cappedRecords.size();
    return count;
}
