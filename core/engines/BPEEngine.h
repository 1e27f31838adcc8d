#pragma once

// BPE crowns: one point per qualifying result at a BPE-patronised salon, the crown those points
// reach, the evidence rows of a crown application, and the progress towards the ABPE and FBPE
// titles that follow the fifth crown.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"
#include "models/Vocabulary.h"

class EntryModel;

// A BPE crown. The raw value ("BPE3*") is both shown and stored in the settings.
enum class BPELevel { noCrown, bpe1, bpe2, bpe3, bpe4, bpe5 };

QString rawValue(BPELevel value);
template <> const QList<BPELevel> &allCases<BPELevel>();

// The career points at which the crown is reached (0 for noCrown).
qint64 requiredPoints(BPELevel value);

// The first crown that needs more points than this one; none after bpe5.
std::optional<BPELevel> nextLevel(BPELevel value);

// The letters written after a name ("BPE3", without the star); none for noCrown.
std::optional<QString> postNominalLetters(BPELevel value);

struct BPEStatus {
    qint64 careerPoints = 0;
    BPELevel currentLevel = BPELevel::noCrown;
    // Absent from 300 points on.
    std::optional<BPELevel> nextLevel;
};

// One line of a crown application's evidence: the acceptances at one salon, in one year, in one
// section. The id is "salonID|year|section".
struct BPECrownApplicationEvidenceRow {
    QString id;
    QString exhibition;
    QString year;
    QString section;
    qint64 acceptances = 0;
    std::optional<QDateTime> sortDate;

    bool operator==(const BPECrownApplicationEvidenceRow &) const = default;
};

// Progress towards one post-crown title.
struct BPEPostCrownRequirementProgress {
    bool prerequisiteMet = false;
    std::optional<QDateTime> prerequisiteAwardDate;
    qint64 acceptanceCount = 0;
    qint64 requiredAcceptances = 0;
    qint64 awardCount = 0;
    qint64 requiredAwards = 0;
    qint64 awardedWorkCount = 0;
    qint64 requiredAwardedWorks = 0;

    bool operator==(const BPEPostCrownRequirementProgress &) const = default;
};

struct BPEPostCrownStatus {
    BPEPostCrownRequirementProgress abpe;
    BPEPostCrownRequirementProgress fbpe;
    // Works awarded again after the ABPE date that cannot count towards FBPE because they were
    // already used before it (or were excluded by the caller).
    qint64 fbpeExcludedABPEUsedWorkCount = 0;
};

namespace BPEEngine {

// The grouping of an entry on the evidence list. Equal only when all five fields are equal.
struct GroupKey {
    QString salonID;
    QString exhibition;
    QString year;
    QString section;
    std::optional<QDateTime> sortDate;

    bool operator==(const GroupKey &) const = default;
};

size_t qHash(const GroupKey &key, size_t seed = 0);

// Points, crown and next crown of the entries.
BPEStatus status(const QList<EntryModel *> &entries);

// One row per salon, year and section of the qualifying entries, oldest salon first (salons
// without any date first), then by exhibition and section ignoring case.
QList<BPECrownApplicationEvidenceRow> applicationEvidenceRows(const QList<EntryModel *> &entries);

// Progress towards ABPE (after the BPE5* award date, only once bpe5 is the awarded crown) and
// FBPE (after the ABPE award date, only when ABPE is awarded). Works whose identifiers are in
// excludingWorkIDs never count as FBPE awarded works.
BPEPostCrownStatus postCrownStatus(const QList<EntryModel *> &entries, BPELevel awardedCrownLevel,
                                   const std::optional<QDateTime> &bpe5AwardDate, bool isABPEAwarded,
                                   const std::optional<QDateTime> &abpeAwardDate,
                                   const QSet<QString> &excludingWorkIDs);

// Entries at a BPE-patronised salon whose stored result is a result other than Pending and
// Rejected, in input order.
QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries);

// Entries whose stored result is a medal, trophy, ribbon, HM, certificate or diploma, in input
// order; the salon is not looked at.
QList<EntryModel *> awardEntries(const QList<EntryModel *> &entries);

GroupKey groupKey(const EntryModel &entry);

// The application's section name of a class and image type ("CP", "CPDI", "Nature", "NPDI" ...).
QString sectionLabel(EntryClass entryClass, ImageType imageType);

} // namespace BPEEngine
