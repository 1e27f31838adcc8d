/*
 * Builds one target's evidence review from its status and the chosen photograph ids. The
 * qualifying records are computed once, in the constructor. Each representative choice lives in a
 * per-target string map in the defaults: storedMap decodes it on every read and storeMap
 * re-encodes the whole map on every write, so a pick is visible to the next call at once. The
 * evidence works, candidates and tiles all read m_qualifying, and the representative methods check
 * the stored map against it. The expanded set and the dossier-step flag are in-memory state only.
 */
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"

#include <utility>

#include "engines/FIAPEngine.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"

// Members initialise in declaration order, so m_qualifying is computed from m_status.records after
// the status has been moved in; reading the parameter status here would see a moved-from value.
// The qualifying list stays fixed for the object's life.
FIAPApplicationEvidenceReview::FIAPApplicationEvidenceReview(FIAPDistinction target, FIAPStatus status,
                                                             QStringList selectedSubmissionImageIDs, UserDefaults &defaults)
    : m_target(target), m_status(std::move(status)), m_selected(std::move(selectedSubmissionImageIDs)), m_defaults(defaults),
      m_mapKey(FIAPApplicationStoredChoices::representativeKey(target)),
      m_qualifying(FIAPEngine::qualifyingRecords(m_status.records, target))
{
}

QList<FIAPApplicationEvidenceWork> FIAPApplicationEvidenceReview::evidenceWorks() const
{
    return makeEvidenceWorks(m_qualifying, QSet<QString>(m_selected.begin(), m_selected.end()));
}

qint64 FIAPApplicationEvidenceReview::qualifyingCountryCount() const
{
    QSet<QString> countries;
    for (const FIAPResultRecord &record : m_qualifying)
        countries.insert(TextServices::canonicalKey(record.country.rawValue()));
    return countries.size();
}

QList<FIAPApplicationEligibleWork> FIAPApplicationEvidenceReview::selectedSubmissionWorks() const
{
    // Maps each chosen id to its first position; a repeated id keeps its earliest index, e.g.
    // selected [b, a, b] gives b→0, a→1.
    QHash<QString, qsizetype> positions;
    for (qsizetype i = 0; i < m_selected.size(); ++i) {
        if (!positions.contains(m_selected[i]))
            positions.insert(m_selected[i], i);
    }
    QList<FIAPApplicationEligibleWork> works;
    // Only works the engine still reports as eligible survive; a chosen id with no eligible work
    // is dropped without notice.
    for (FIAPApplicationEligibleWork &work : FIAPEngine::applicationEligibleWorks(m_target, m_status.records)) {
        if (positions.contains(work.imageID))
            works.append(std::move(work));
    }
    // A stable sort by chosen position restores the stored order. With selected [b, a] and
    // eligible works a, b, c, the work c is filtered out and the result is b then a.
    stableSortInPlace(works, [&positions](const FIAPApplicationEligibleWork &a, const FIAPApplicationEligibleWork &b) {
        return positions.value(a.imageID) < positions.value(b.imageID);
    });
    return works;
}

QList<FIAPResultRecord> FIAPApplicationEvidenceReview::candidateRecords(const QString &imageID) const
{
    QList<FIAPResultRecord> candidates;
    for (const FIAPResultRecord &record : m_qualifying) {
        if (record.imageID == imageID)
            candidates.append(record);
    }
    return candidates;
}

std::optional<FIAPResultRecord> FIAPApplicationEvidenceReview::defaultRepresentativeRecord(const QString &imageID) const
{
    return fiapDefaultRepresentative(candidateRecords(imageID));
}

std::optional<FIAPResultRecord> FIAPApplicationEvidenceReview::representativeRecord(const QString &imageID) const
{
    // Never falls back to the default. Without a stored entry, or when the stored id is not a
    // qualifying record of this same image, the result is empty.
    const QHash<QString, QString> map = storedMap();
    const auto stored = map.constFind(imageID);
    if (stored == map.cend())
        return std::nullopt;
    for (const FIAPResultRecord &record : m_qualifying) {
        if (record.imageID == imageID && record.id() == *stored)
            return record;
    }
    return std::nullopt;
}

QList<FIAPDossierSubmissionRepresentative> FIAPApplicationEvidenceReview::submissionRepresentatives() const
{
    QList<FIAPDossierSubmissionRepresentative> representatives;
    // Works whose representativeRecord is empty are skipped, so this list can be shorter than
    // selectedSubmissionWorks. Calling storeRepresentativeChoices first writes defaults for
    // photographs lacking a valid choice.
    for (const FIAPApplicationEligibleWork &work : selectedSubmissionWorks()) {
        if (std::optional<FIAPResultRecord> record = representativeRecord(work.imageID))
            representatives.append({work.imageID, std::move(*record)});
    }
    return representatives;
}

QString FIAPApplicationEvidenceReview::representativeSelection(const QString &imageID) const
{
    // A stored id is returned unchecked, even if it no longer matches a candidate. Only an image
    // with no stored entry uses the default, and one with neither stored entry nor default gives
    // an empty string.
    const QHash<QString, QString> map = storedMap();
    if (const auto stored = map.constFind(imageID); stored != map.cend())
        return *stored;
    if (const std::optional<FIAPResultRecord> record = defaultRepresentativeRecord(imageID))
        return record->id();
    return QString();
}

void FIAPApplicationEvidenceReview::setRepresentativeSelection(const QString &imageID, const QString &entryID)
{
    // The entry id is not checked against the candidates; representativeRecord later ignores it if
    // it does not match.
    QHash<QString, QString> map = storedMap();
    map.insert(imageID, entryID);
    storeMap(map);
}

void FIAPApplicationEvidenceReview::storeRepresentativeChoices()
{
    const QHash<QString, QString> stored = storedMap();
    // The fresh map is keyed only by the chosen ids, so entries for photographs no longer chosen
    // are dropped when it is written back.
    QHash<QString, QString> map;
    for (const QString &imageID : m_selected) {
        const QList<FIAPResultRecord> candidates = candidateRecords(imageID);
        const auto choice = stored.constFind(imageID);
        bool valid = false;
        if (choice != stored.cend()) {
            for (const FIAPResultRecord &record : candidates)
                valid = valid || record.id() == *choice;
        }
        // A valid stored choice is kept, otherwise the default is written, and a photograph with
        // neither gets no entry.
        if (valid)
            map.insert(imageID, *choice);
        else if (const std::optional<FIAPResultRecord> record = fiapDefaultRepresentative(candidates))
            map.insert(imageID, record->id());
    }
    storeMap(map);
}

QList<FIAPApplicationEvidenceReview::Tile> FIAPApplicationEvidenceReview::evidenceTiles() const
{
    const std::optional<FIAPRequirementProgress> &progress = m_status.targetProgress;
    // Without target progress, awards is false and the caption falls back to acceptances.
    const bool awards = progress && progress->requirement.resultMetric == FIAPRequirementResultMetric::awards;
    const QString resultsCaption = QStringLiteral("qualifying ")
        + (awards ? QStringLiteral("awards") : QStringLiteral("acceptances"));
    // With progress, the engine's figures are shown: results 12, countries 5 and works 6 under the
    // awards metric give "12 / qualifying awards available", "5 / countries" and "6 / works".
    // Without progress the figures are counted from the qualifying records.
    if (progress) {
        return {{QString::number(progress->results), resultsCaption + QStringLiteral(" available")},
                {QString::number(progress->countries), QStringLiteral("countries")},
                {QString::number(progress->works), QStringLiteral("works")}};
    }
    return {{QString::number(m_qualifying.size()), resultsCaption + QStringLiteral(" available")},
            {QString::number(qualifyingCountryCount()), QStringLiteral("countries")},
            {QString::number(evidenceWorks().size()), QStringLiteral("works")}};
}

QList<FIAPApplicationEvidenceReview::Tile> FIAPApplicationEvidenceReview::pageCTiles() const
{
    // Both branches of evidenceTiles return three tiles whose first caption ends in " available",
    // which the chop below relies on.
    QList<Tile> tiles = evidenceTiles();
    // The dossier's results caption has no " available".
    tiles[0].caption.chop(QStringLiteral(" available").size());
    // Counts m_qualifying even when the first tile shows the engine's result count, so the two
    // numbers can differ.
    tiles.append({QString::number(m_qualifying.size()), QStringLiteral("Page C evidence records")});
    return tiles;
}

bool FIAPApplicationEvidenceReview::isEvidenceRequirementMet() const
{
    return m_status.targetProgress && m_status.targetProgress->isAchieved();
}

QString FIAPApplicationEvidenceReview::requirementSummaryText() const
{
    const std::optional<FIAPRequirementProgress> &progress = m_status.targetProgress;
    if (!progress)
        return QStringLiteral("Target requirements are not configured.");
    const bool awards = progress->requirement.resultMetric == FIAPRequirementResultMetric::awards;
    const QString dot = QStringLiteral(" \u00B7 ");
    // E.g. 5 results, 3 countries and 4 works under the acceptances metric give "5 qualifying
    // acceptances · 3 countries · 4 works"; the nouns stay plural even for 1.
    return QString::number(progress->results) + QStringLiteral(" qualifying ")
        + (awards ? QStringLiteral("awards") : QStringLiteral("acceptances")) + dot + QString::number(progress->countries)
        + QStringLiteral(" countries") + dot + QString::number(progress->works) + QStringLiteral(" works");
}

QString FIAPApplicationEvidenceReview::requirementShortfallText() const
{
    const std::optional<FIAPRequirementProgress> &progress = m_status.targetProgress;
    if (!progress)
        return QStringLiteral("Target requirements are not configured.");
    const FIAPRequirement &requirement = progress->requirement;
    const bool awards = requirement.resultMetric == FIAPRequirementResultMetric::awards;
    // Each figure below its requirement adds the difference, singular when it is 1. E.g. 7 of 8
    // acceptances, 5 of 5 countries and 2 of 4 works give "Missing 1 acceptance, 2 works".
    QStringList shortfalls;
    if (progress->results < requirement.requiredResults) {
        const qint64 d = requirement.requiredResults - progress->results;
        shortfalls.append(QString::number(d) + (awards ? QStringLiteral(" award") : QStringLiteral(" acceptance"))
                          + (d == 1 ? QString() : QStringLiteral("s")));
    }
    if (progress->countries < requirement.requiredCountries) {
        const qint64 d = requirement.requiredCountries - progress->countries;
        shortfalls.append(QString::number(d) + QStringLiteral(" countr") + (d == 1 ? QStringLiteral("y") : QStringLiteral("ies")));
    }
    if (progress->works < requirement.requiredWorks) {
        const qint64 d = requirement.requiredWorks - progress->works;
        shortfalls.append(QString::number(d) + QStringLiteral(" work") + (d == 1 ? QString() : QStringLiteral("s")));
    }
    // When nothing is short, the summary is returned instead.
    if (shortfalls.isEmpty())
        return requirementSummaryText();
    return QStringLiteral("Missing ") + shortfalls.join(QStringLiteral(", "));
}

QString FIAPApplicationEvidenceReview::evidenceSubtitle() const
{
    return QStringLiteral("Review the FIAP-valid results that Velorine will use to support your ") + shortCode(m_target)
        + QStringLiteral(" application.");
}

void FIAPApplicationEvidenceReview::toggleWorkExpansion(const QString &imageID)
{
    // The expanded set is never written to the defaults.
    if (m_expanded.contains(imageID))
        m_expanded.remove(imageID);
    else
        m_expanded.insert(imageID);
}

QHash<QString, QString> FIAPApplicationEvidenceReview::storedMap() const
{
    // A missing key reads as "{}" before decoding.
    return decodeStoredRecordIDs(m_defaults.string(m_mapKey, QStringLiteral("{}")));
}

void FIAPApplicationEvidenceReview::storeMap(const QHash<QString, QString> &map)
{
    m_defaults.setString(m_mapKey, encodeStoredRecordIDs(map));
}
