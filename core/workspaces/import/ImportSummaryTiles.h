#pragma once

// The count tiles of an import review window's summary block, shared by the workbook and the
// CSV import: nine counts of an analysed file in, three rows of labelled tiles out.

#include <QList>
#include <QString>
#include <array>

#include "import/ImportSummary.h"

// The nine counts in this order: rows read, rows ignored, existing salons matched, proposed new
// salons, existing images matched, proposed new images, proposed new entries, duplicate entries,
// records needing review.
using ImportSummaryCounts = std::array<qint64, 9>;

// The nine counts of an import's summary, in that order.
ImportSummaryCounts importSummaryCounts(const ImportAnalysisSummary &summary);

struct ImportSummaryTile {
    QString label;
    qint64 count = 0;
    // The count as shown: a plain decimal integer without grouping separators.
    QString countText() const { return QString::number(count); }
};

// Row 1: "Rows read", "Rows ignored", "Matched salons", "New salons"; row 2: "Matched images",
// "New images", "New entries", "Needs review"; row 3: "Duplicate entries" alone.
QList<QList<ImportSummaryTile>> importSummaryTileRows(const ImportSummaryCounts &counts);
