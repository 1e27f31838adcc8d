#pragma once

// The image league table: every master image ranked by its results under a patronage filter,
// with the four figures of a row, the selection rule, and the texts of the ranking rows, the
// detail and the salon history. The stored filter and selection are handed in as stored texts.

#include <QList>
#include <QString>
#include <optional>

#include "workspaces/distinctions/league/LeaguePatronageFilter.h"

class EntryModel;
class ImageModel;

struct ImageLeagueTableRow {
    ImageModel *image = nullptr;
    // The image's entries that pass the filter, whatever their result, in the order of the
    // entries handed in.
    QList<EntryModel *> qualifyingEntries;
    // The position in the ranking, from 1.
    qint64 rank = 0;
    // The figures of the entries: their number, the qualifying results, the awards and the
    // acceptance rate (qualifying ÷ judged, 0 without a judged entry).
    qint64 entryCount = 0;
    qint64 accepted = 0;
    qint64 awards = 0;
    double acceptanceRate = 0.0;
};

// The stored filter text read as a filter; all for a text that names none.
LeaguePatronageFilter leagueFilter(const QString &filterRawValue);

// Whether the entry passes the filter: all passes everything; any other filter needs a salon with
// its patronage (GPU also takes FIAP patronage; PSA also needs a star path other than "N/A").
bool matchesFilter(const EntryModel &entry, LeaguePatronageFilter filter);

// More qualifying results first, then more awards, then the title in the localized
// case-insensitive order.
bool leagueRowPrecedes(const ImageLeagueTableRow &a, const ImageLeagueTableRow &b);

// The ranked rows: one pass over the entries, one row per image (in the images' order) with at
// least one entry passing the filter, sorted stably, ranked from 1. Each title is ranked once.
QList<ImageLeagueTableRow> rankedRows(const QList<ImageModel *> &images, const QList<EntryModel *> &entries,
                                      LeaguePatronageFilter filter);

// The row of the stored image, else the first row; none without rows.
const ImageLeagueTableRow *selectedRow(const QList<ImageLeagueTableRow> &rows, const std::optional<QString> &selectedImageID);

// The selection to store: none without rows; the stored one when a row carries it; else the first
// row's image id.
std::optional<QString> synchronizeSelection(const QList<ImageLeagueTableRow> &rows,
                                            const std::optional<QString> &selectedImageID);

// A ranking row is highlighted when the stored selection is its image, or nothing is stored and
// it is the first row.
bool isRowHighlighted(const QList<ImageLeagueTableRow> &rows, qsizetype index,
                      const std::optional<QString> &selectedImageID);

// "Rank 1 · 3 accepted · 1 award".
QString rankCaption(const ImageLeagueTableRow &row);
// The filter bar's counts line, plural for every count: "1 images".
QString imageCountLine(qsizetype rowCount);
// The detail's subtitle: "3 salon entries" under all, "1 PSA entry" under a filter.
QString entriesSubtitle(const ImageLeagueTableRow &row, LeaguePatronageFilter filter);

// The row's entries for its "Salon History": newest closing date first, no further key.
QList<EntryModel *> historyEntries(const ImageLeagueTableRow &row);

struct LeagueHistoryCells {
    QString salon;
    QString patronage;
    QString date;
    QString status;
};
// "No salon", "—" and "—" without a salon; "—" for a salon without a closing date.
LeagueHistoryCells leagueHistoryCells(const EntryModel &entry);
