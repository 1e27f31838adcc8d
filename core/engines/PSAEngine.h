#pragma once

// PSA stars: progress on each of the nine star paths (acceptances and distinct titles at
// PSA-patronised salons), the entries whose star path data needs review, and the formally
// awarded rating of each path kept in the user defaults.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"
#include "models/Vocabulary.h"

class EntryModel;
class UserDefaults;

// The star a path has reached by calculation; the raw value is the number of stars.
enum class PSAStarLevel { none = 0, one = 1, two = 2, three = 3, four = 4, five = 5 };

int rawValue(PSAStarLevel value);
// The level of a number of stars from 0 to 5; none for any other number.
std::optional<PSAStarLevel> psaStarLevelFromRawValue(int value);
// "No Star", "1 Star", "2 Stars" ... "5 Stars".
QString title(PSAStarLevel value);

// One row of the star table.
struct PSAStarRequirement {
    PSAStarLevel level = PSAStarLevel::one;
    qint64 requiredAcceptances = 0;
    qint64 requiredUniqueTitles = 0;

    bool operator==(const PSAStarRequirement &) const = default;
};

// The progress of one star path.
struct PSAStarPathStatus {
    PSAStarPath path = PSAStarPath::pidColour;
    qint64 acceptances = 0;
    qint64 uniqueTitles = 0;
    PSAStarLevel currentStar = PSAStarLevel::none;
    // Absent once five stars are reached.
    std::optional<PSAStarRequirement> nextRequirement;

    // The path's stored code ("PIDC").
    QString id() const;
    // "5 Stars achieved", or the next star and what is missing:
    // "2 Stars — need 16 acceptances and 6 unique titles".
    QString progressText() const;
};

// The formally awarded rating of a path. The raw value is both stored and shown.
enum class PSAFormalAwardLevel { none, oneStar, twoStars, threeStars, fourStars, fiveStars, galaxy, diamond };

QString rawValue(PSAFormalAwardLevel value);
template <> const QList<PSAFormalAwardLevel> &allCases<PSAFormalAwardLevel>();

// The statuses of all nine star paths and the number of entries that need review.
struct PSAPathStatusSummary {
    QList<PSAStarPathStatus> statuses;
    qint64 entriesNeedingReviewCount = 0;
};

namespace PSAEngine {

// The star table, one star first.
const QList<PSAStarRequirement> &starRequirements();

// One status per applicable path, in the paths' order, and the review count.
PSAPathStatusSummary pathStatuses(const QList<EntryModel *> &entries);

// The progress of one of the nine star paths (never notApplicable).
PSAStarPathStatus status(const QList<EntryModel *> &entries, PSAStarPath path);

// The entries that count for the path, in input order: a result other than Pending or Rejected
// at a PSA-patronised salon, the path's division and exactly the path's code, and a title.
QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries, PSAStarPath path);

// Entries at PSA-patronised salons whose star path is not "N/A" but unknown, or whose division is
// missing or belongs to another path, in input order. The result is not looked at.
QList<EntryModel *> entriesNeedingReview(const QList<EntryModel *> &entries);

// The trimmed submitted title, else the trimmed title of the image, else empty.
QString titleKey(const EntryModel &entry);

// The formal rating stored for the path; none for "N/A" and for any unknown stored text.
PSAFormalAwardLevel awardedLevel(PSAStarPath path, const UserDefaults &defaults);
// The award date stored for the path; none for "N/A" and when no date is stored.
std::optional<QDateTime> awardDate(PSAStarPath path, const UserDefaults &defaults);
// Store the rating or date of a path; "N/A" stores nothing. No date stores 0, which clears it.
void setAwardedLevel(PSAFormalAwardLevel level, PSAStarPath path, UserDefaults &defaults);
void setAwardDate(const std::optional<QDateTime> &date, PSAStarPath path, UserDefaults &defaults);

} // namespace PSAEngine
