#pragma once

// One analysed workbook: the proposals of its rows, the counts of the summary and the identities
// of the entries already stored.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "import/ImportProposalRow.h"
#include "import/ImportSummary.h"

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
