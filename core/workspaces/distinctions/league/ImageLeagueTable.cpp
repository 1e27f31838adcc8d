/*
 * Ranks master images by the results of their entries under a patronage filter, and supplies the
 * table's selection rules and texts. rankedRows groups the entries by image id in one pass and
 * keeps only the images with a passing entry. It fills each row's figures through fillFigures,
 * then sorts by accepted count, awards and a precomputed collation rank of the title. The
 * selection helpers take the stored image id and fall back to the first row.
 */
#include "workspaces/distinctions/league/ImageLeagueTable.h"

#include <QHash>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"

namespace {

// The four figures of a row, reading each entry's result once; the same values as
// qualifyingResultCount, awardResultCount and acceptanceRate of the row's entries.
void fillFigures(ImageLeagueTableRow &row)
{
    // Pending and unreadable results are not judged, and rejected ones are judged but not
    // accepted. Any accepted result other than a plain acceptance is an award. Example:
    // acceptance, rejected, pending and one unreadable result give entryCount 4, judged 2,
    // accepted 1, awards 0 and rate 0.5.
    qint64 judged = 0;
    for (const EntryModel *entry : row.qualifyingEntries) {
        const std::optional<EntryStatus> status = knownStatus(*entry);
        if (!status || *status == EntryStatus::pending)
            continue;
        ++judged;
        if (*status == EntryStatus::rejected)
            continue;
        ++row.accepted;
        if (*status != EntryStatus::acceptance)
            ++row.awards;
    }
    row.entryCount = row.qualifyingEntries.size();
    row.acceptanceRate = judged == 0 ? 0.0 : double(row.accepted) / double(judged);
}

} // namespace

LeaguePatronageFilter leagueFilter(const QString &filterRawValue)
{
    // A text that names no filter falls back to all.
    return fromRawValue<LeaguePatronageFilter>(filterRawValue).value_or(LeaguePatronageFilter::all);
}

bool matchesFilter(const EntryModel &entry, LeaguePatronageFilter filter)
{
    // Checked before the salon lookup, so entries without a salon still pass under all.
    if (filter == LeaguePatronageFilter::all)
        return true;
    const SalonModel *salon = entry.salon();
    if (!salon)
        return false;
    switch (filter) {
    // Unreachable after the early return, but it keeps every case named in the switch.
    case LeaguePatronageFilter::all: return true;
    case LeaguePatronageFilter::fiap: return salon->hasFIAPPatronage();
    case LeaguePatronageFilter::psa:
        // A star path text that parses to no case is not notApplicable, so it passes here.
        return salon->hasPSAPatronage()
            && fromRawValue<PSAStarPath>(entry.psaStarPathValue()) != PSAStarPath::notApplicable;
    case LeaguePatronageFilter::iaap: return salon->hasIAAPPatronage();
    case LeaguePatronageFilter::gpu: return salon->hasGPUPatronage() || salon->hasFIAPPatronage();
    case LeaguePatronageFilter::bpe: return salon->hasBPEPatronage();
    case LeaguePatronageFilter::ukicpg: return salon->hasUKICPGPatronage();
    }
    return false;
}

bool leagueRowPrecedes(const ImageLeagueTableRow &a, const ImageLeagueTableRow &b)
{
    const qint64 acceptedA = qualifyingResultCount(a.qualifyingEntries);
    const qint64 acceptedB = qualifyingResultCount(b.qualifyingEntries);
    if (acceptedA != acceptedB)
        return acceptedA > acceptedB;
    const qint64 awardsA = awardResultCount(a.qualifyingEntries);
    const qint64 awardsB = awardResultCount(b.qualifyingEntries);
    if (awardsA != awardsB)
        return awardsA > awardsB;
    // The counts are recomputed from the entries on each call, whereas rankedRows sorts on the
    // stored figures and the collation ranks.
    return TextServices::localizedCaseInsensitiveCompare(a.image->title(), b.image->title()) < 0;
}

QList<ImageLeagueTableRow> rankedRows(const QList<ImageModel *> &images, const QList<EntryModel *> &entries,
                                      LeaguePatronageFilter filter)
{
    // Entries are collected under the first image of the list that carries their image's id.
    QHash<QString, qsizetype> indexOfImage;
    // A repeated id keeps its first index, so later duplicates collect no entries and get no row.
    indexOfImage.reserve(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (!indexOfImage.contains(images.at(i)->id()))
            indexOfImage.insert(images.at(i)->id(), i);
    }
    std::vector<QList<EntryModel *>> collected(static_cast<std::size_t>(images.size()));
    for (EntryModel *entry : entries) {
        const ImageModel *image = entry->image();
        // An entry is dropped when it has no image, fails the filter, or points at an image that
        // is not in the list.
        if (!image || !matchesFilter(*entry, filter))
            continue;
        const auto found = indexOfImage.constFind(image->id());
        if (found != indexOfImage.constEnd())
            collected[static_cast<std::size_t>(*found)].append(entry);
    }

    struct Keyed {
        ImageLeagueTableRow row;
        int titleRank;
    };
    // Each kept title is added once; rank() runs after every add and before any rankOf, so titles
    // compare as integers during the sort.
    CollationRanks ranks;
    std::vector<std::pair<ImageLeagueTableRow, qsizetype>> unranked;
    for (qsizetype i = 0; i < images.size(); ++i) {
        QList<EntryModel *> &list = collected[static_cast<std::size_t>(i)];
        if (list.isEmpty())
            continue;
        ImageLeagueTableRow row;
        row.image = images.at(i);
        // The list is moved out of collected, which is not read again.
        row.qualifyingEntries = std::move(list);
        fillFigures(row);
        const qsizetype slot = ranks.add(row.image->title());
        unranked.emplace_back(std::move(row), slot);
    }
    ranks.rank();
    std::vector<Keyed> keyed;
    keyed.reserve(unranked.size());
    for (auto &[row, slot] : unranked)
        keyed.push_back(Keyed{std::move(row), ranks.rankOf(slot)});
    // The sort is stable, so rows equal on all three keys keep the images' order.
    stableSortInPlace(keyed, [](const Keyed &a, const Keyed &b) {
        if (a.row.accepted != b.row.accepted)
            return a.row.accepted > b.row.accepted;
        if (a.row.awards != b.row.awards)
            return a.row.awards > b.row.awards;
        return a.titleRank < b.titleRank;
    });

    QList<ImageLeagueTableRow> rows;
    rows.reserve(static_cast<qsizetype>(keyed.size()));
    for (Keyed &item : keyed) {
        // Ranks follow position, so tied rows still get distinct ranks: accepted counts 5, 5 and 3
        // become ranks 1, 2 and 3.
        item.row.rank = rows.size() + 1;
        rows.append(std::move(item.row));
    }
    return rows;
}

const ImageLeagueTableRow *selectedRow(const QList<ImageLeagueTableRow> &rows, const std::optional<QString> &selectedImageID)
{
    // The returned pointer points into rows and is valid only while that list is unchanged.
    if (rows.isEmpty())
        return nullptr;
    if (selectedImageID) {
        for (const ImageLeagueTableRow &row : rows) {
            if (row.image->id() == *selectedImageID)
                return &row;
        }
    }
    return &rows.front();
}

std::optional<QString> synchronizeSelection(const QList<ImageLeagueTableRow> &rows,
                                            const std::optional<QString> &selectedImageID)
{
    if (rows.isEmpty())
        return std::nullopt;
    // A stored id that no row carries is replaced by the first row's id.
    if (selectedImageID) {
        for (const ImageLeagueTableRow &row : rows) {
            if (row.image->id() == *selectedImageID)
                return selectedImageID;
        }
    }
    return rows.front().image->id();
}

bool isRowHighlighted(const QList<ImageLeagueTableRow> &rows, qsizetype index,
                      const std::optional<QString> &selectedImageID)
{
    if (index < 0 || index >= rows.size())
        return false;
    // A stored id that matches no row highlights no row, whereas selectedRow falls back to the
    // first row.
    if (!selectedImageID)
        return index == 0;
    return rows.at(index).image->id() == *selectedImageID;
}

QString rankCaption(const ImageLeagueTableRow &row)
{
    return QStringLiteral("Rank %1 · %2 accepted · %3")
        .arg(row.rank)
        .arg(row.accepted)
        .arg(countedText(row.awards, QStringLiteral(" award")));
}

QString imageCountLine(qsizetype rowCount)
{
    return QString::number(rowCount) + QStringLiteral(" images");
}

QString entriesSubtitle(const ImageLeagueTableRow &row, LeaguePatronageFilter filter)
{
    // Example: one entry under PSA gives "1 PSA entry", and three under all give "3 salon
    // entries".
    const QString noun = filter == LeaguePatronageFilter::all ? QStringLiteral(" salon entr")
                                                              : QStringLiteral(" ") + rawValue(filter) + QStringLiteral(" entr");
    return QString::number(row.entryCount) + noun + (row.entryCount == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
}

QList<EntryModel *> historyEntries(const ImageLeagueTableRow &row)
{
    // Sorts a copy, so the row's own entries keep the order in which they were handed in.
    QList<EntryModel *> entries = row.qualifyingEntries;
    sortEntriesByClosingDate(entries);
    return entries;
}

LeagueHistoryCells leagueHistoryCells(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    const std::optional<QDateTime> closing = salonClosingDate(entry);
    // The date cell is "—" whenever salonClosingDate gives no date.
    return LeagueHistoryCells{salon ? salon->name() : QStringLiteral("No salon"), patronageText(entry),
                              closing ? numericDateFormatter().string(*closing) : QStringLiteral("—"),
                              rawValue(entry.status())};
}
