/*
 * Works out PSA star progress for each star path from the entries, and keeps each path's formally
 * awarded rating in the user defaults. An entry counts for a path when it stores the path's code,
 * its salon has PSA patronage, its result is neither pending nor rejected, its division is the
 * path's division and titleKey finds a title. status() counts those entries as acceptances, counts
 * their distinct titles, and then reads the star table. pathStatuses() sorts the entries by stored
 * code in one pass, calls status() for each path and counts the entries needing review along the
 * way. The award getters and setters build one key per path from a prefix and the path's code.
 */
#include "engines/PSAEngine.h"

#include <QSet>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"

namespace {

// A stored key is this prefix followed by the path's code, so each path keeps its own award level
// and date.
const QString awardedLevelKeyPrefix = QStringLiteral("settings.photographer.psa.awardedLevel.");
const QString awardDateKeyPrefix = QStringLiteral("settings.photographer.psa.awardDate.");

// A null salon counts as not patronised.
bool isAtPSASalon(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    return salon != nullptr && salon->hasPSAPatronage();
}

// Everything but the title. The cheap comparison of the stored path code comes first: most
// entries belong to another path.
bool qualifiesApartFromTitle(const EntryModel &entry, PSAStarPath path, const QString &pathCode)
{
    if (entry.psaStarPathValue() != pathCode)
        return false;
    if (!isAtPSASalon(entry))
        return false;
    const EntryStatus result = entry.status();
    if (result == EntryStatus::pending || result == EntryStatus::rejected)
        return false;
    const std::optional<PSADivision> entryDivision = entry.psaDivision();
    // Both sides must hold a division and the two must be equal, so an entry without a division
    // never counts.
    return entryDivision && entryDivision == division(path);
}

// An entry at a PSA salon whose stored path is unknown, or whose division does not belong to its
// path; an entry marked not applicable never needs review.
bool needsReview(const EntryModel &entry)
{
    // Only entries at PSA-patronised salons are ever reported for review.
    if (!isAtPSASalon(entry))
        return false;
    // Text that names no path gives an empty optional, which leads to review below. An entry
    // marked not applicable is dropped before its division is read.
    const std::optional<PSAStarPath> path = fromRawValue<PSAStarPath>(entry.psaStarPathValue());
    if (path == PSAStarPath::notApplicable)
        return false;
    const std::optional<PSADivision> entryDivision = entry.psaDivision();
    // Example: an entry with a known path but a division from another path, or with no division at
    // all, needs review.
    return !path || !entryDivision || entryDivision != division(*path);
}

bool qualifiesFor(const EntryModel &entry, PSAStarPath path, const QString &pathCode)
{
    // The title is checked last, and only for entries that pass every other test.
    return qualifiesApartFromTitle(entry, path, pathCode) && !PSAEngine::titleKey(entry).isEmpty();
}

// "16 acceptances", "1 unique title".
QString countedText(qint64 count, const QString &noun)
{
    QString text = QString::number(count) + u' ' + noun;
    if (count != 1)
        text += u's';
    return text;
}

} // namespace

// The raw value is the enum's number, from 0 to 5.
int rawValue(PSAStarLevel value)
{
    return static_cast<int>(value);
}

std::optional<PSAStarLevel> psaStarLevelFromRawValue(int value)
{
    // Only 0 to 5 map to a level; values such as -1 or 6 give none.
    if (value < 0 || value > 5)
        return std::nullopt;
    return static_cast<PSAStarLevel>(value);
}

QString title(PSAStarLevel value)
{
    switch (value) {
    case PSAStarLevel::none: return QStringLiteral("No Star");
    case PSAStarLevel::one: return QStringLiteral("1 Star");
    case PSAStarLevel::two: return QStringLiteral("2 Stars");
    case PSAStarLevel::three: return QStringLiteral("3 Stars");
    case PSAStarLevel::four: return QStringLiteral("4 Stars");
    case PSAStarLevel::five: return QStringLiteral("5 Stars");
    }
    return {};
}

QString PSAStarPathStatus::id() const
{
    return rawValue(path);
}

QString PSAStarPathStatus::progressText() const
{
    // The next requirement is absent only after five stars, so this message marks the end state.
    if (!nextRequirement)
        return QStringLiteral("5 Stars achieved");
    QStringList missing;
    // Shortfalls of zero or less are left out. Example: for three stars (72 acceptances, 24
    // titles) with 80 acceptances and 20 titles, the text is "3 Stars — need 4 unique titles".
    const qint64 missingAcceptances = nextRequirement->requiredAcceptances - acceptances;
    if (missingAcceptances >= 1)
        missing.append(countedText(missingAcceptances, QStringLiteral("acceptance")));
    const qint64 missingTitles = nextRequirement->requiredUniqueTitles - uniqueTitles;
    if (missingTitles >= 1)
        missing.append(countedText(missingTitles, QStringLiteral("unique title")));
    return title(nextRequirement->level) + QStringLiteral(" \u2014 need ") +
           missing.join(QStringLiteral(" and "));
}

// The stored text is this raw value, which awardedLevel reads back; the default "None" maps to
// none.
QString rawValue(PSAFormalAwardLevel value)
{
    switch (value) {
    case PSAFormalAwardLevel::none: return QStringLiteral("None");
    case PSAFormalAwardLevel::oneStar: return QStringLiteral("1 Star");
    case PSAFormalAwardLevel::twoStars: return QStringLiteral("2 Stars");
    case PSAFormalAwardLevel::threeStars: return QStringLiteral("3 Stars");
    case PSAFormalAwardLevel::fourStars: return QStringLiteral("4 Stars");
    case PSAFormalAwardLevel::fiveStars: return QStringLiteral("5 Stars");
    case PSAFormalAwardLevel::galaxy: return QStringLiteral("Galaxy");
    case PSAFormalAwardLevel::diamond: return QStringLiteral("Diamond");
    }
    return {};
}

template <> const QList<PSAFormalAwardLevel> &allCases<PSAFormalAwardLevel>()
{
    static const QList<PSAFormalAwardLevel> cases = {
        PSAFormalAwardLevel::none,       PSAFormalAwardLevel::oneStar,   PSAFormalAwardLevel::twoStars,
        PSAFormalAwardLevel::threeStars, PSAFormalAwardLevel::fourStars, PSAFormalAwardLevel::fiveStars,
        PSAFormalAwardLevel::galaxy,     PSAFormalAwardLevel::diamond,
    };
    return cases;
}

namespace PSAEngine {

// Each row doubles both counts of the row before it, so the rows that are met always form a prefix
// of the table.
const QList<PSAStarRequirement> &starRequirements()
{
    static const QList<PSAStarRequirement> table = {
        {PSAStarLevel::one, 18, 6},    {PSAStarLevel::two, 36, 12},   {PSAStarLevel::three, 72, 24},
        {PSAStarLevel::four, 144, 48}, {PSAStarLevel::five, 288, 96},
    };
    return table;
}

QString titleKey(const EntryModel &entry)
{
    // The submitted title wins even when the image has its own title; a submitted title that is
    // blank after trimming falls back to the image's title.
    const QString submitted = TextServices::trimmed(entry.submittedTitle());
    if (!submitted.isEmpty())
        return submitted;
    // With no image and no submitted title the key is empty, and the entry does not count.
    if (entry.image() == nullptr)
        return {};
    return TextServices::trimmed(entry.image()->title());
}

QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries, PSAStarPath path)
{
    // The code is computed once for the whole loop rather than once per entry.
    const QString pathCode = rawValue(path);
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        if (entry != nullptr && qualifiesFor(*entry, path, pathCode))
            result.append(entry);
    }
    return result;
}

PSAStarPathStatus status(const QList<EntryModel *> &entries, PSAStarPath path)
{
    PSAStarPathStatus result;
    result.path = path;
    // The qualifying entries, each title read once and each distinct text folded once.
    const QString pathCode = rawValue(path);
    // titles holds the exact texts, and foldedTitles holds their folding keys. uniqueTitles counts
    // the folding keys, so distinct texts that fold to the same key count once.
    QSet<QString> titles;
    QSet<QString> foldedTitles;
    for (const EntryModel *entry : entries) {
        if (entry == nullptr || !qualifiesApartFromTitle(*entry, path, pathCode))
            continue;
        const QString title = titleKey(*entry);
        if (title.isEmpty())
            continue;
        // Every qualifying entry with a title is an acceptance, repeats included. For example, two
        // entries titled "Dawn" give 2 acceptances and 1 unique title.
        ++result.acceptances;
        const qsizetype known = titles.size();
        titles.insert(title);
        // The size check shows whether the title was new, so foldingKey runs only once per
        // distinct text.
        if (titles.size() != known)
            foldedTitles.insert(TextServices::foldingKey(title));
    }
    result.uniqueTitles = foldedTitles.size();
    // Every row is tested: currentStar ends as the last row met, and nextRequirement as the first
    // row not met.
    for (const PSAStarRequirement &row : starRequirements()) {
        const bool met =
            result.acceptances >= row.requiredAcceptances && result.uniqueTitles >= row.requiredUniqueTitles;
        if (met)
            result.currentStar = row.level;
        else if (!result.nextRequirement)
            result.nextRequirement = row;
    }
    return result;
}

QList<EntryModel *> entriesNeedingReview(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        if (entry != nullptr && needsReview(*entry))
            result.append(entry);
    }
    return result;
}

PSAPathStatusSummary pathStatuses(const QList<EntryModel *> &entries)
{
    // One pass hands each path the entries that store its code, in entry order, so that each
    // path's status reads its own entries rather than all of them again.
    const QList<PSAStarPath> &paths = applicablePaths();
    // The codes are indexed in the same order as the paths, so indexOf gives the bucket for an
    // entry's stored code. An entry whose code matches no path goes into no bucket but is still
    // checked for review.
    QStringList codes;
    for (PSAStarPath path : paths)
        codes.append(rawValue(path));
    // The same pass counts the entries needing review.
    QList<QList<EntryModel *>> entriesOfPath(paths.size());
    PSAPathStatusSummary summary;
    for (EntryModel *entry : entries) {
        if (entry == nullptr)
            continue;
        // indexOf compares the codes exactly, just as qualifiesApartFromTitle does.
        const qsizetype path = codes.indexOf(entry->psaStarPathValue());
        if (path >= 0)
            entriesOfPath[path].append(entry);
        if (needsReview(*entry))
            ++summary.entriesNeedingReviewCount;
    }
    for (qsizetype path = 0; path < paths.size(); ++path)
        summary.statuses.append(status(entriesOfPath.at(path), paths.at(path)));
    return summary;
}

PSAFormalAwardLevel awardedLevel(PSAStarPath path, const UserDefaults &defaults)
{
    if (path == PSAStarPath::notApplicable)
        return PSAFormalAwardLevel::none;
    // A missing key reads as "None", and any text that is not a raw value of PSAFormalAwardLevel
    // also gives none.
    const QString stored = defaults.string(awardedLevelKeyPrefix + rawValue(path), QStringLiteral("None"));
    return fromRawValue<PSAFormalAwardLevel>(stored).value_or(PSAFormalAwardLevel::none);
}

std::optional<QDateTime> awardDate(PSAStarPath path, const UserDefaults &defaults)
{
    if (path == PSAStarPath::notApplicable)
        return std::nullopt;
    return defaults.date(awardDateKeyPrefix + rawValue(path));
}

void setAwardedLevel(PSAFormalAwardLevel level, PSAStarPath path, UserDefaults &defaults)
{
    if (path == PSAStarPath::notApplicable)
        return;
    // Stores the raw text, which is the form awardedLevel parses back.
    defaults.setString(awardedLevelKeyPrefix + rawValue(path), rawValue(level));
}

void setAwardDate(const std::optional<QDateTime> &date, PSAStarPath path, UserDefaults &defaults)
{
    if (path == PSAStarPath::notApplicable)
        return;
    const QString key = awardDateKeyPrefix + rawValue(path);
    // A date is stored as seconds from the defaults' reference date; an absent date writes the
    // integer 0 under the same key.
    if (date)
        defaults.setNumber(key, UserDefaults::referenceSecondsFromDate(*date));
    else
        defaults.setInteger(key, 0);
}

} // namespace PSAEngine
