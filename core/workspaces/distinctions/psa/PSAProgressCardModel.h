#pragma once

// The PSA card's figures: the entries its records browser lists, the nine star-path rows of its
// table, and the warning for PSA entries whose star path or division needs review.

#include <QList>
#include <QString>
#include <optional>

#include "engines/PSAEngine.h"

class EntryModel;

class PSAProgressCardModel
{
public:
    explicit PSAProgressCardModel(const QList<EntryModel *> &entries);

    // In the given order: a known result other than "Pending" and "Rejected", at a salon with PSA
    // patronage, with a star path text other than exactly "N/A" (an empty or unknown text passes,
    // so such an entry is listed although no path counts it).
    const QList<EntryModel *> &qualifyingEntries() const { return m_qualifyingEntries; }
    // One row per applicable star path, in the paths' order.
    const QList<PSAStarPathStatus> &rows() const { return m_summary.statuses; }
    qint64 reviewCount() const { return m_summary.entriesNeedingReviewCount; }
    // "1 PSA entry needs review", "3 PSA entries need review"; none when nothing needs review.
    std::optional<QString> reviewWarning() const;

    static QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries);
    static QString reviewWarningText(qint64 count);

private:
    QList<EntryModel *> m_qualifyingEntries;
    PSAPathStatusSummary m_summary;
};
