#include "workspaces/import/ImportSummaryTiles.h"

QList<QList<ImportSummaryTile>> importSummaryTileRows(const ImportSummaryCounts &counts)
{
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
