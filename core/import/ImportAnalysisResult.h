#pragma once

// One analysed workbook: the proposals of its rows, the counts of the summary and the identities
// of the entries already stored.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "import/ImportProposalRow.h"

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
    static ImportAnalysisSummary counted(qint64 rowsRead, qint64 rowsIgnored, const QList<ImportProposalRow> &rows);
};

// The identity of one stored entry that has an image and a salon.
struct ImportEntryIdentity {
    QString imageID;
    QString salonID;
    QString entryClassValue; // the raw value of its class
    QString imageTypeValue;  // "PI" or "Pr"

    bool operator==(const ImportEntryIdentity &) const = default;
};

size_t qHash(const ImportEntryIdentity &identity, size_t seed = 0);

struct ImportAnalysisResult {
    QString workbookPath;
    std::optional<QString> worksheetName;
    ImportAnalysisSummary summary;
    QList<ImportProposalRow> rows;
    // One per stored entry with an image and a salon, in fetch order.
    QList<ImportEntryIdentity> existingEntryKeys;
    // The same identities hashed, for the duplicate test.
    QSet<ImportEntryIdentity> existingEntryKeySet;
};
