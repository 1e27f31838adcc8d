/*
 * Shapes qualifying result records into one work per image for the evidence step.
 * makeEvidenceWorks groups the records with the record-group helpers, orders the groups by image
 * title and marks the chosen photographs. Each work's caption and country texts are then derived
 * from its own records on each call.
 */
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceWork.h"

#include <QStringList>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "workspaces/distinctions/fiap/FIAPRecordGroups.h"
#include "workspaces/distinctions/browsers/ImageTitleOrder.h"

namespace {

QStringList distinctCountries(const QList<FIAPResultRecord> &records)
{
    // Keeps canonical keys, not the original texts, in first-seen order. So countriesText shows
    // keys, and countryCount agrees with the review's qualifyingCountryCount over the same
    // records.
    QStringList countries;
    QSet<QString> seen;
    for (const FIAPResultRecord &record : records) {
        const QString key = TextServices::canonicalKey(record.country.rawValue());
        if (!seen.contains(key)) {
            seen.insert(key);
            countries.append(key);
        }
    }
    return countries;
}

} // namespace

qint64 FIAPApplicationEvidenceWork::countryCount() const
{
    return distinctCountries(records).size();
}

QString FIAPApplicationEvidenceWork::countriesText() const
{
    QStringList countries = distinctCountries(records);
    if (countries.isEmpty())
        return QStringLiteral("No countries");
    // A stable code-point sort, so the list does not depend on record order.
    stableSortInPlace(countries, [](const QString &a, const QString &b) { return TextServices::codePointCompare(a, b) < 0; });
    return countries.join(QStringLiteral(", "));
}

QString FIAPApplicationEvidenceWork::captionText() const
{
    const qint64 count = records.size();
    const qint64 countries = countryCount();
    // E.g. 3 records from 2 countries give "3 evidence records · 2 countries"; 1 and 1 give "1
    // evidence record · 1 country"; none gives "0 evidence records · 0 countries".
    return QString::number(count) + QStringLiteral(" evidence record") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" \u00B7 ") + QString::number(countries) + QStringLiteral(" countr")
        + (countries == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
}

QList<FIAPApplicationEvidenceWork> makeEvidenceWorks(const QList<FIAPResultRecord> &records,
                                                     const QSet<QString> &selectedImageIDs)
{
    QList<FIAPImageRecordGroup> groups = makeFIAPImageRecordGroups(groupFIAPResultRecordsByImageID(records));
    sortGroupsByImageTitle(groups);
    QList<FIAPApplicationEvidenceWork> works;
    works.reserve(groups.size());
    for (FIAPImageRecordGroup &group : groups) {
        FIAPApplicationEvidenceWork work;
        work.id = group.id;
        work.imageTitle = group.imageTitle;
        // The image is taken before the records are moved out of the group, from the first
        // record's entry; a work whose first record has no entry keeps a null image.
        if (!group.records.isEmpty() && group.records.front().entry)
            work.image = group.records.front().entry->image();
        work.records = std::move(group.records);
        work.isSubmissionPhotograph = selectedImageIDs.contains(work.id);
        works.append(std::move(work));
    }
    return works;
}
