#pragma once

// The BPE progress card's logic: the qualifying entries, the post-crown progress from the
// recorded awards, the applicant's address lines, and the crown application snapshot for the
// crown after the recorded one. Settings are read at each call.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "documents/BPECrownApplicationPDFGenerator.h"
#include "engines/BPEEngine.h"

class EntryModel;
class UserDefaults;

// The career points of crowns 1 to 5, as the BPE summary panel draws them.
QList<qint64> bpeCrownThresholds();

class BPEProgressCardModel
{
public:
    BPEProgressCardModel(QList<EntryModel *> entries, const UserDefaults &defaults);

    const QList<EntryModel *> &entries() const { return m_entries; }

    BPEStatus status() const;
    // A known result other than "Pending" and "Rejected" at a salon with BPE patronage.
    QList<EntryModel *> qualifyingEntries() const;
    // The recorded crown; a text that names no crown exactly counts as "No Crown".
    BPELevel awardedCrown() const;
    std::optional<QDateTime> bpe5AwardDate() const;
    std::optional<QDateTime> abpeAwardDate() const;
    bool isABPEAwarded() const;
    // Over all entries, with the recorded awards and no excluded works.
    BPEPostCrownStatus postCrownStatus() const;
    // Address 1 and 2, city, region and country, trimmed, blank ones dropped; never the postcode.
    QStringList addressLines() const;
    // Given names and surname exactly as stored.
    QString applicantGivenNames() const;
    QString applicantSurname() const;

    // The crown after the recorded one; none once "BPE5*" is recorded.
    std::optional<BPELevel> applicationTarget() const;
    // The snapshot for the application target made at `now`; none once "BPE5*" is recorded.
    std::optional<BPECrownApplicationPDFSnapshot> makeApplicationSnapshot(const QDateTime &now) const;

    // The header button's tooltip while no further crown can be applied for.
    static QString noFurtherCrownToolTip();

private:
    QList<EntryModel *> m_entries;
    const UserDefaults &m_defaults;
};
