#pragma once

// The figures of one master image's detail: its result counts, acceptance rate, recognition by the
// six federations (each engine run on the image's own entries), its first and latest entry dates,
// and the order of its salon-entry history. Recomputed from the entries whenever asked.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class EntryModel;
class ImageModel;

struct ImageRecordFigures {
    qint64 entries = 0;
    // "Pending", or a stored result that names no result.
    qint64 pending = 0;
    // Every recognised result but "Pending" and "Rejected".
    qint64 accepted = 0;
    qint64 rejected = 0;
    // Accepted results other than "Acceptance".
    qint64 awards = 0;

    qint64 fiap = 0;
    qint64 psa = 0;
    qint64 iaap = 0;
    qint64 gpu = 0;
    qint64 bpe = 0;
    qint64 ukicpg = 0;

    // The earliest and latest entry record dates; none without entries.
    std::optional<QDateTime> firstEntered;
    std::optional<QDateTime> latestEntry;

    static ImageRecordFigures of(const QList<EntryModel *> &entries);

    // Accepted ÷ (accepted + rejected), 0 when both are 0.
    double acceptanceRate() const;
    // The rate with one fraction digit in the current locale: "66.7%".
    QString acceptanceRateText() const;
    // "05 Mar 2025" in the current locale, "—" for none.
    static QString entryDateText(const std::optional<QDateTime> &date);
};

namespace ImageRecordHistory {

// True when the first entry's salon closes strictly earlier than the second's; an entry without
// a salon or a closing date counts as closing in the distant future.
bool historyEntryPrecedes(const EntryModel *a, const EntryModel *b);
// The image's entries, oldest closing date first, undated ones last, ties in store order.
QList<EntryModel *> sortedEntries(const ImageModel &image);

} // namespace ImageRecordHistory
