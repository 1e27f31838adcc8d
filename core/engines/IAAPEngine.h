#pragma once

// IAAP honours: points for results at IAAP-patronised salons by the salon's scope and the award,
// doubled for prints, the awards, medals and gold medals among them, and the honour these totals
// reach on the twelve-step ladder.

#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"

class EntryModel;

// An IAAP honour. The raw value is the display title ("Novice (N IAAP)").
enum class IAAPLevel {
    noHonour,
    novice,
    junior,
    pioneer,
    artist,
    virtuoso,
    titan,
    champion,
    excellence,
    supreme,
    master,
    grandMaster,
    doyen,
};

QString rawValue(IAAPLevel value);
template <> const QList<IAAPLevel> &allCases<IAAPLevel>();

// The letters written after a name ("NIAAP"); none for noHonour.
std::optional<QString> postNominalLetters(IAAPLevel value);

// One step of the ladder; a requirement of 0 asks nothing.
struct IAAPRequirement {
    IAAPLevel level = IAAPLevel::novice;
    qint64 requiredPoints = 0;
    qint64 requiredAwards = 0;
    qint64 requiredMedals = 0;
    qint64 requiredGoldMedals = 0;
    qint64 requiredCollectionCount = 0;

    bool operator==(const IAAPRequirement &) const = default;
};

struct IAAPStatus {
    qint64 totalPoints = 0;
    qint64 totalAwards = 0;
    qint64 totalMedals = 0;
    qint64 totalGoldMedals = 0;
    IAAPLevel currentLevel = IAAPLevel::noHonour;
    // The first step not met; the collection steps are never met, so there always is one.
    std::optional<IAAPRequirement> nextRequirement;

    // The next step and what is missing: "Pioneer (P IAAP) — need 20 points".
    QString progressText() const;
};

namespace IAAPEngine {

// The ladder, novice first.
const QList<IAAPRequirement> &ladder();

// Entries with a result other than Pending or Rejected at an IAAP-patronised salon of a known
// scope, in input order.
QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries);

// Base points of the salon's scope plus the award bonus, doubled for a print; 0 for an entry
// that does not qualify.
qint64 points(const EntryModel &entry);

// Totals of the qualifying entries and the honour they reach. A step with a collection
// requirement is never met, since the records hold no collections.
IAAPStatus status(const QList<EntryModel *> &entries);

} // namespace IAAPEngine
