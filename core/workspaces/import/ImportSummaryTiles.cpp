/*
 * Copies an analysis summary's nine counts into a fixed-order array, then lays them out as
 * labelled tiles in three rows. A count is tied to its label only by its position in the array.
 */
#include "workspaces/import/ImportSummaryTiles.h"

ImportSummaryCounts importSummaryCounts(const ImportAnalysisSummary &s)
{
    return {s.rowsRead,          s.rowsIgnored,       s.existingSalonsMatched, s.proposedNewSalons, s.existingImagesMatched,
            s.proposedNewImages, s.proposedNewEntries, s.duplicateEntries,     s.recordsNeedingReview};
}

QList<QList<ImportSummaryTile>> importSummaryTileRows(const ImportSummaryCounts &counts)
{
    // Names the nine positions in order. The tiles do not follow that order: "Needs review" closes
    // row 2 and duplicates sit alone in row 3.
    const auto [rowsRead, rowsIgnored, existingSalons, newSalons, existingImages, newImages, newEntries, duplicates,
                needingReview] = counts;
    return {
        {{QStringLiteral("Rows read"), rowsRead},
         {QStringLiteral("Rows ignored"), rowsIgnored},
         {QStringLiteral("Matched salons"), existingSalons},
         {QStringLiteral("New salons"), newSalons}},
        {{QStringLiteral("Matched images"), existingImages},
         {QStringLiteral("New images"), newImages},
         {QStringLiteral("New entries"), newEntries},
         {QStringLiteral("Needs review"), needingReview}},
        {{QStringLiteral("Duplicate entries"), duplicates}},
    };
}
