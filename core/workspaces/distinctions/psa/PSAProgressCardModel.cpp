/*
 * Builds the PSA card from a single filtering pass over the entries and the engine's per-path
 * statuses. It words the review warning from the review count those statuses carry.
 */
#include "workspaces/distinctions/psa/PSAProgressCardModel.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

PSAProgressCardModel::PSAProgressCardModel(const QList<EntryModel *> &entries)
    : m_qualifyingEntries(qualifyingEntries(entries)), m_summary(PSAEngine::pathStatuses(entries))
{
}

QList<EntryModel *> PSAProgressCardModel::qualifyingEntries(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        const SalonModel *salon = entry->salon();
        // Only the exact text "N/A" is excluded, so an entry with an unknown star path is still
        // listed.
        if (isQualifying(*entry) && salon && salon->hasPSAPatronage() && entry->psaStarPathValue() != QStringLiteral("N/A"))
            result.append(entry);
    }
    return result;
}

std::optional<QString> PSAProgressCardModel::reviewWarning() const
{
    // No warning while no entry needs review.
    if (reviewCount() < 1)
        return std::nullopt;
    return reviewWarningText(reviewCount());
}

QString PSAProgressCardModel::reviewWarningText(qint64 count)
{
    // Example: 1 gives "1 PSA entry needs review", and 3 gives "3 PSA entries need review".
    return QString::number(count) + QStringLiteral(" PSA entr")
        + (count == 1 ? QStringLiteral("y needs") : QStringLiteral("ies need")) + QStringLiteral(" review");
}
