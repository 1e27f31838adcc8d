/*
 * Defines the order of GPU evidence rows: year ascending, then salon, then title, using localized
 * case-insensitive comparison. gpuEvidenceRowPrecedes compares two rows directly.
 * sortGPUEvidenceRows reaches the same kind of order by ranking each salon and title text once
 * through CollationRanks and then sorting on integers. The sort is stable, so rows that tie on all
 * three keys keep their input order.
 */
#include "workspaces/distinctions/gpu/GPUEvidenceOrder.h"

#include <vector>

#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

bool gpuEvidenceRowPrecedes(const GPUEvidenceRow &a, const GPUEvidenceRow &b)
{
    if (a.record.year != b.record.year)
        return a.record.year < b.record.year;
    const int salonOrder = TextServices::localizedCaseInsensitiveCompare(a.record.salon, b.record.salon);
    if (salonOrder != 0)
        return salonOrder < 0;
    return TextServices::localizedCaseInsensitiveCompare(a.record.title, b.record.title) < 0;
}

void sortGPUEvidenceRows(QList<GPUEvidenceRow> &rows)
{
    struct Keyed {
        GPUEvidenceRow row;
        int salonRank;
        int titleRank;
    };
    CollationRanks ranks;
    // Each row remembers the slots of its salon and title text, so that their ranks can be looked
    // up after ranking.
    std::vector<std::pair<qsizetype, qsizetype>> nameSlots;
    nameSlots.reserve(static_cast<std::size_t>(rows.size()));
    for (const GPUEvidenceRow &row : rows)
        nameSlots.emplace_back(ranks.add(row.record.salon), ranks.add(row.record.title));
    // Ranking must follow every add and come before any rankOf call.
    ranks.rank();
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto [salonSlot, titleSlot] = nameSlots[static_cast<std::size_t>(i)];
        keyed.push_back(Keyed{rows.at(i), ranks.rankOf(salonSlot), ranks.rankOf(titleSlot)});
    }
    // Only ranks are compared inside the sort, which avoids a collation call on every comparison.
    stableSortInPlace(keyed, [](const Keyed &a, const Keyed &b) {
        if (a.row.record.year != b.row.record.year)
            return a.row.record.year < b.row.record.year;
        if (a.salonRank != b.salonRank)
            return a.salonRank < b.salonRank;
        return a.titleRank < b.titleRank;
    });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[static_cast<std::size_t>(i)].row);
}
