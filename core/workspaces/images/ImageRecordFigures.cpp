/*
 * Computes one image's detail figures from its entries in one pass. Each entry's stored status is
 * sorted into pending, rejected or accepted, and its date widens the first-to-latest range. Each
 * federation engine then runs on the same list. Also orders the entry history by salon closing
 * date with a stable sort.
 */
#include "workspaces/images/ImageRecordFigures.h"

#include <QLocale>

#include "engines/BPEEngine.h"
#include "engines/FIAPEngine.h"
#include "engines/GPUEngine.h"
#include "engines/IAAPEngine.h"
#include "engines/PSAEngine.h"
#include "engines/UKICPGEngine.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"

ImageRecordFigures ImageRecordFigures::of(const QList<EntryModel *> &entries)
{
    ImageRecordFigures figures;
    figures.entries = entries.size();
    for (const EntryModel *entry : entries) {
        // A raw value that maps to no status counts as pending, alongside pending itself.
        const std::optional<EntryStatus> status = fromRawValue<EntryStatus>(entry->statusValue());
        if (!status || *status == EntryStatus::pending) {
            ++figures.pending;
        } else if (*status == EntryStatus::rejected) {
            ++figures.rejected;
        } else {
            ++figures.accepted;
            if (*status != EntryStatus::acceptance)
                ++figures.awards;
        }
        const QDateTime &date = entry->entryDate();
        // Both optionals start empty, so the first entry sets both bounds; with no entries they
        // stay empty.
        if (!figures.firstEntered || date < *figures.firstEntered)
            figures.firstEntered = date;
        if (!figures.latestEntry || date > *figures.latestEntry)
            figures.latestEntry = date;
    }

    // FIAP counts its records, while PSA sums the acceptances over every star path.
    figures.fiap = FIAPEngine::status(entries).records.size();
    for (const PSAStarPathStatus &path : PSAEngine::pathStatuses(entries).statuses)
        figures.psa += path.acceptances;
    figures.iaap = IAAPEngine::status(entries).totalPoints;
    figures.gpu = GPUEngine::status(entries).totalPoints;
    figures.bpe = BPEEngine::status(entries).careerPoints;
    figures.ukicpg = UKICPGEngine::status(entries).totalAcceptances;
    return figures;
}

double ImageRecordFigures::acceptanceRate() const
{
    const qint64 judged = accepted + rejected;
    // Example: 2 accepted and 1 rejected give 2/3, shown as 66.7%. Pending entries are left out of
    // the rate.
    return judged == 0 ? 0.0 : double(accepted) / double(judged);
}

QString ImageRecordFigures::acceptanceRateText() const
{
    return QLocale().toString(acceptanceRate() * 100.0, 'f', 1) + QLocale().percent();
}

QString ImageRecordFigures::entryDateText(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("—");
    // Converted to local time before taking the day, so the shown date follows the user's time
    // zone.
    return QLocale().toString(date->toLocalTime().date(), QStringLiteral("dd MMM yyyy"));
}

namespace ImageRecordHistory {

namespace {

std::optional<QDateTime> closingKey(const EntryModel *entry)
{
    if (!entry->salon() || !entry->salon()->closingDate())
        return std::nullopt;
    return entry->salon()->closingDate();
}

} // namespace

bool historyEntryPrecedes(const EntryModel *a, const EntryModel *b)
{
    const std::optional<QDateTime> first = closingKey(a);
    const std::optional<QDateTime> second = closingKey(b);
    // An undated first entry never precedes, and any dated entry precedes an undated one. Undated
    // entries therefore sort last and keep store order among themselves.
    if (!first)
        return false;
    return !second || *first < *second;
}

QList<EntryModel *> sortedEntries(const ImageModel &image)
{
    QList<EntryModel *> entries = image.entries();
    stableSortInPlace(entries, [](const EntryModel *a, const EntryModel *b) { return historyEntryPrecedes(a, b); });
    return entries;
}

} // namespace ImageRecordHistory
