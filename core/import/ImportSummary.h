#pragma once

// What the CSV import and the workbook import share about an analysed file: the nine counts of its
// summary and the identity of a stored entry for the duplicate test.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

struct ImportAnalysisSummary {
    qint64 rowsRead = 0;
    qint64 rowsIgnored = 0;
    qint64 existingSalonsMatched = 0;
    qint64 proposedNewSalons = 0;
    qint64 existingImagesMatched = 0;
    qint64 proposedNewImages = 0;
    qint64 proposedNewEntries = 0;
    qint64 duplicateEntries = 0;
    qint64 recordsNeedingReview = 0;

    bool operator==(const ImportAnalysisSummary &) const = default;

    // The counts of the rows: the two reading counts as given; distinct matched salons and images,
    // distinct new salon and image keys, importable rows, duplicate rows and rows needing review.
    // A row is a CSV row or a workbook row: both carry optional salon and image proposals, an
    // optional entry proposal with its duplicate flag, and a state whose enumeration has
    // `duplicateSkip` and `needsReview` and an `isImportableState` overload.
    template <typename Row>
    static ImportAnalysisSummary counted(qint64 rowsRead, qint64 rowsIgnored, const QList<Row> &rows);
};

// The identity of one stored entry that has an image and a salon.
struct ImportEntryIdentity {
    QString imageID;
    QString salonID;
    // The raw value of its class, as EntryModel::entryClass reads it ("Open Colour" for unknown text).
    QString entryClassValue;
    // "Pr" or "PI", as EntryModel::imageType reads it.
    QString imageTypeValue;

    bool operator==(const ImportEntryIdentity &) const = default;
};

size_t qHash(const ImportEntryIdentity &identity, size_t seed = 0);

template <typename Row>
ImportAnalysisSummary ImportAnalysisSummary::counted(qint64 rowsRead, qint64 rowsIgnored,
                                                     const QList<Row> &rows)
{
    using State = decltype(Row::state);
    ImportAnalysisSummary summary;
    summary.rowsRead = rowsRead;
    summary.rowsIgnored = rowsIgnored;
    QSet<QString> matchedSalons;
    QSet<QString> newSalons;
    QSet<QString> matchedImages;
    QSet<QString> newImages;
    for (const Row &row : rows) {
        if (row.salon) {
            if (row.salon->matchedSalonID)
                matchedSalons.insert(*row.salon->matchedSalonID);
            if (row.salon->isNew)
                newSalons.insert(row.salon->proposalID);
        }
        if (row.image) {
            if (row.image->matchedImageID)
                matchedImages.insert(*row.image->matchedImageID);
            if (row.image->isNew)
                newImages.insert(row.image->proposalID);
        }
        if (isImportableState(row.state))
            ++summary.proposedNewEntries;
        if (row.state == State::duplicateSkip || (row.entry && row.entry->isDuplicate))
            ++summary.duplicateEntries;
        if (row.state == State::needsReview)
            ++summary.recordsNeedingReview;
    }
    summary.existingSalonsMatched = matchedSalons.size();
    summary.proposedNewSalons = newSalons.size();
    summary.existingImagesMatched = matchedImages.size();
    summary.proposedNewImages = newImages.size();
    return summary;
}
