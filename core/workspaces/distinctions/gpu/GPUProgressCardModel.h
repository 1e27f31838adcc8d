#pragma once

// The GPU progress card's logic: the qualifying entries over all entries, the applicant read
// from the photographer's settings, and the two snapshots of the road to the GPU Crown workbook
// (the review the sheet checks, and the workbook made after a file has been chosen). Settings are
// read at each call, so a snapshot reflects the settings of the moment it is made.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "documents/GPUCrownWorkbookSnapshot.h"
#include "engines/GPUEngine.h"
#include "models/Vocabulary.h"
#include "workspaces/distinctions/gpu/GPUCrownApplicationReviewSnapshot.h"

class EntryModel;
class SalonModel;
class UserDefaults;

// The crown thresholds of crowns 1 to 5, as the GPU summary panel draws them.
QList<qint64> gpuCrownThresholds();

// A known result other than "Pending" and "Rejected", at a salon whose scope is exactly
// "International"; GPU patronage does not matter. Input order kept.
bool isGPUQualifying(const EntryModel &entry);
// A medal, ribbon, HM or diploma; "Trophy", "Certificate" and "Acceptance" are not awards here.
bool isGPUAwardResult(EntryStatus status);
// The number of distinct salon identifiers among the entries that have a salon.
qint64 distinctSalonCount(const QList<EntryModel *> &entries);
// The salons under their identifiers, each list in input order.
QHash<QString, QList<SalonModel *>> groupSalonsByID(const QList<SalonModel *> &salons);
// The names of the GPU-patronised salons of the entries whose reference is blank, one per salon
// identifier, in the case-insensitive text order (stable). Equal names of distinct salons repeat.
QStringList missingGPUReferenceSalonNames(const QList<EntryModel *> &entries);
// The trimmed submitted title, else the trimmed title of the entry's image, else "".
QString evidenceTitle(const EntryModel &entry);
// The local calendar year of the results date, else the judging date, else the closing date,
// else of `now`.
qint64 evidenceYear(const SalonModel &salon, const QDateTime &now);
// "GPU_Crown_Application_<year of now>.xlsx".
QString suggestedGPUWorkbookFileName(const QDateTime &now);

class GPUProgressCardModel
{
public:
    GPUProgressCardModel(QList<EntryModel *> entries, const UserDefaults &defaults);

    const QList<EntryModel *> &entries() const { return m_entries; }

    // The engine's status over all entries.
    GPUStatus status() const;
    QList<EntryModel *> qualifyingEntries() const;
    // The trimmed full name, else the trimmed given names and surname joined by one space.
    QString applicantName() const;
    // The stored crown; a text that names no crown counts as "No Crown".
    GPULevel formallyHeldCrown() const;
    std::optional<QDateTime> membershipValidThrough() const;
    std::optional<QDateTime> crownAwardDate() const;
    // The next crown of the status, or its current crown from 15000 points on.
    GPULevel requestedCrown() const;

    // The (NOT-GPU, GPU) evidence records: one per qualifying entry with an evidence title,
    // sorted by year, salon and title, then split by the salon's GPU patronage.
    std::pair<QList<GPUCrownEvidenceRecord>, QList<GPUCrownEvidenceRecord>>
    workbookEvidenceRecords(const QDateTime &now) const;

    GPUCrownApplicationReviewSnapshot makeReviewSnapshot(const QDateTime &now) const;
    GPUCrownWorkbookSnapshot makeWorkbookSnapshot(const QDateTime &now) const;

private:
    static GPULevel requestedCrown(const GPUStatus &status);

    QList<EntryModel *> m_entries;
    const UserDefaults &m_defaults;
};
