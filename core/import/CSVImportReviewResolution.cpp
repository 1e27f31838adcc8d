/*
 * Works out the review's effective rows: each analysed row as its decisions change it. The free
 * functions re-derive a row's image, salon and entry from the resolution's per-row overrides and
 * choices, drop the issues a decision settles, and choose the row's state.
 * CSVImportEffectiveResult keeps a whole effective result up to date. Its constructor re-derives
 * only the rows with decisions, keys every row by its in-file entry, marks each later row of a key
 * as a duplicate and tallies the summary counts. update then redoes just the rows it is given,
 * taking their counts out and putting them back. The bulk-mapping methods copy a class or status
 * decision to rows that share the same raw text.
 */
#include "import/CSVImportReviewResolution.h"

#include "import/CSVImportAnalysis.h"
#include "import/TextNumbers.h"

// Bulk-mapping keys hash by kind and raw text, the same two parts that make two keys equal.
size_t qHash(const CSVBulkMappingKey &key, size_t seed)
{
    return qHashMulti(seed, int(key.kind), key.rawValue);
}

namespace {

// The existing records by the keys the re-derivation looks up, in place of a scan per row: each
// made on its first use, so that a review whose decisions never need one never pays for it.
// Images keep the first of each title key; salons keep every index of each name key, since a
// name re-match needs exactly one.
class EffectiveLookup
{
public:
    // Returns the index of the first existing image whose title has the given matching key, or
    // nullopt. The map is built from the list on the first call only, so every call on one lookup
    // must pass the same list.
    std::optional<qsizetype> imageTitled(const QString &key, const QList<CSVImageCandidate> &images)
    {
        if (!m_imagesMade) {
            for (qsizetype index = 0; index < images.size(); ++index) {
                const QString key = csvMatchingKey(images.at(index).title);
                if (!m_imageByTitle.contains(key))
                    m_imageByTitle.insert(key, index);
            }
            m_imagesMade = true;
        }
        const auto found = m_imageByTitle.constFind(key);
        if (found == m_imageByTitle.cend())
            return std::nullopt;
        return *found;
    }

    // Returns the indexes of every existing salon whose name has the key, or an empty list. As
    // with images, only the list given on the first call is read.
    QList<qsizetype> salonsNamed(const QString &key, const QList<CSVSalonCandidate> &salons)
    {
        if (!m_salonsMade) {
            for (qsizetype index = 0; index < salons.size(); ++index)
                m_salonsByName[csvMatchingKey(salons.at(index).name)].append(index);
            m_salonsMade = true;
        }
        return m_salonsByName.value(key);
    }

    // Tells whether an entry with this image id, salon id, class text and type text is already
    // stored. All four parts are joined into one text and checked against a set built on the first
    // call.
    bool hasEntry(const QList<CSVImportEntryIdentity> &entries, const QString &imageID,
                  const QString &salonID, const QString &entryClassValue, const QString &imageTypeValue)
    {
        if (!m_entriesMade) {
            m_entryIdentities.reserve(entries.size());
            for (const CSVImportEntryIdentity &entry : entries)
                m_entryIdentities.insert(
                    identityKey(entry.imageID, entry.salonID, entry.entryClassValue, entry.imageTypeValue));
            m_entriesMade = true;
        }
        return m_entryIdentities.contains(identityKey(imageID, salonID, entryClassValue, imageTypeValue));
    }

private:
    // Joins the four parts with "|", so "I1", "S1", class text "C", type "Pr" give "I1|S1|C|Pr".
    static QString identityKey(const QString &imageID, const QString &salonID, const QString &entryClassValue,
                               const QString &imageTypeValue)
    {
        return imageID + u'|' + salonID + u'|' + entryClassValue + u'|' + imageTypeValue;
    }

    QHash<QString, qsizetype> m_imageByTitle;
    QHash<QString, QList<qsizetype>> m_salonsByName;
    QSet<QString> m_entryIdentities;
    bool m_imagesMade = false;
    bool m_salonsMade = false;
    bool m_entriesMade = false;
};

// The row's image after an image-title override. With no override, or one that trims to empty, the
// analysed proposal is kept and stays shared. Otherwise the trimmed title is matched against
// existing images by its key.
SharedOptional<CSVImageProposal> effectiveImageWith(const CSVImportReviewResolution &resolution,
                                                    const CSVImportRow &row,
                                                    const QList<CSVImageCandidate> &existingImages,
                                                    EffectiveLookup &lookup)
{
    if (!row.image)
        return std::nullopt;
    const auto override = resolution.imageTitleOverrides.constFind(row.id);
    if (override == resolution.imageTitleOverrides.cend())
        return row.image;
    const QString title = override->trimmed();
    if (title.isEmpty())
        return row.image;
    const QString key = csvMatchingKey(title);
    // Example: an override of "  Sunset " trims to "Sunset" with key "sunset". If an existing
    // image has that key, the row points at it; if not, the row proposes "new-image:sunset".
    if (const auto index = lookup.imageTitled(key, existingImages)) {
        const CSVImageCandidate &image = existingImages.at(*index);
        return CSVImageProposal{QStringLiteral("existing-image:") + image.id, title, image.id, image.title, false};
    }
    return CSVImageProposal{QStringLiteral("new-image:") + key, title, std::nullopt, std::nullopt, true};
}

// The row's salon after its decisions, tried in this order. A useExisting choice takes that
// candidate. Any other salon choice, or a treatAsNew conflict choice, makes a new salon. A name
// override re-matches by name. A country or date override alone makes a new salon. Otherwise the
// analysed proposal is kept and stays shared.
SharedOptional<CSVSalonProposal> effectiveSalonWith(const CSVImportReviewResolution &resolution,
                                                    const CSVImportRow &row,
                                                    const QList<CSVSalonCandidate> &existingSalons,
                                                    EffectiveLookup &lookup)
{
    if (!row.salon)
        return std::nullopt;
    const CSVSalonProposal &analysed = *row.salon;

    const auto choice = resolution.salonChoices.constFind(row.id);
    if (choice != resolution.salonChoices.cend() && choice->kind == CSVSalonChoice::Kind::useExisting) {
        // Country, date and references stay as analysed; only the match is replaced.
        CSVSalonProposal proposal = analysed;
        proposal.proposalID = QStringLiteral("existing-salon:") + choice->candidate.id;
        proposal.matchedSalonID = choice->candidate.id;
        proposal.matchedSalonName = choice->candidate.name;
        proposal.isNew = false;
        return proposal;
    }

    // A conflict choice is looked at only when the row has no salon choice, so a salon choice
    // outweighs it.
    bool makeNew = false;
    if (choice != resolution.salonChoices.cend())
        makeNew = true;
    else if (const auto conflict = resolution.conflictChoices.constFind(row.id);
             conflict != resolution.conflictChoices.cend() && *conflict == CSVPatronageConflictChoice::treatAsNew)
        makeNew = true;

    // Overrides that are present replace the analysed name, country and closing date. They feed
    // the new-salon proposal even when a choice forces the salon to be new.
    const auto nameOverride = resolution.salonNameOverrides.constFind(row.id);
    const bool hasNameOverride = nameOverride != resolution.salonNameOverrides.cend();
    const QString name = (hasNameOverride ? *nameOverride : analysed.sourceName).trimmed();
    const auto countryOverride = resolution.countryOverrides.constFind(row.id);
    const bool hasCountryOverride = countryOverride != resolution.countryOverrides.cend();
    const std::optional<Country> country = hasCountryOverride ? *countryOverride : analysed.country;
    const auto dateOverride = resolution.closingDateOverrides.constFind(row.id);
    const bool hasDateOverride = dateOverride != resolution.closingDateOverrides.cend();
    const std::optional<QDateTime> closingDate = hasDateOverride ? *dateOverride : analysed.closingDate;

    // A new salon's proposal id comes from the name and the closing date. Rows with the same
    // matching name and the same local day therefore propose one salon.
    const auto newSalon = [&] {
        CSVSalonProposal proposal = analysed;
        proposal.proposalID = csvNewSalonNameKey(name, closingDate);
        proposal.sourceName = name;
        proposal.country = country;
        proposal.closingDate = closingDate;
        proposal.matchedSalonID.reset();
        proposal.matchedSalonName.reset();
        proposal.isNew = true;
        return proposal;
    };

    if (makeNew)
        return newSalon();
    // A renamed row is matched only when exactly one existing salon has the new name's key. None,
    // or two or more, leaves it a new salon rather than guessing.
    if (hasNameOverride) {
        const QList<qsizetype> found = lookup.salonsNamed(csvMatchingKey(name), existingSalons);
        if (found.size() == 1) {
            const CSVSalonCandidate &salon = existingSalons.at(found.first());
            CSVSalonProposal proposal = analysed;
            proposal.proposalID = QStringLiteral("existing-salon:") + salon.id;
            proposal.sourceName = name;
            proposal.matchedSalonID = salon.id;
            proposal.matchedSalonName = salon.name;
            proposal.isNew = false;
            return proposal;
        }
        return newSalon();
    }
    // Changing the country or date of a matched salon cannot change a stored salon, so the row
    // proposes a new one instead.
    if (hasCountryOverride || hasDateOverride)
        return newSalon();
    return row.salon;
}

} // namespace

// Each of these single-row calls builds a fresh lookup, so every call pays for its own index. The
// effective result keeps one lookup across all its rows.
std::optional<CSVImageProposal> CSVImportReviewResolution::effectiveImage(
    const CSVImportRow &row, const QList<CSVImageCandidate> &existingImages) const
{
    EffectiveLookup lookup;
    return effectiveImageWith(*this, row, existingImages, lookup).toOptional();
}

std::optional<CSVSalonProposal> CSVImportReviewResolution::effectiveSalon(
    const CSVImportRow &row, const QList<CSVSalonCandidate> &existingSalons) const
{
    EffectiveLookup lookup;
    return effectiveSalonWith(*this, row, existingSalons, lookup).toOptional();
}

// The analysed entry with each present override replacing the parsed value; the raw texts stay as
// read. A row with no entry stays without one whatever is decided.
std::optional<CSVEntryProposal> CSVImportReviewResolution::effectiveEntry(const CSVImportRow &row) const
{
    if (!row.entry)
        return std::nullopt;
    CSVEntryProposal entry = *row.entry;
    if (const auto found = entryClassOverrides.constFind(row.id); found != entryClassOverrides.cend())
        entry.entryClass = *found;
    if (const auto found = imageTypeOverrides.constFind(row.id); found != imageTypeOverrides.cend())
        entry.imageType = *found;
    if (const auto found = statusOverrides.constFind(row.id); found != statusOverrides.cend())
        entry.status = *found;
    if (const auto found = scoreOverrides.constFind(row.id); found != scoreOverrides.cend())
        entry.score = *found;
    if (const auto found = psaPathOverrides.constFind(row.id); found != psaPathOverrides.cend())
        entry.psaStarPath = *found;
    // The duplicate flag is not kept here: the effective result sets it from the in-file keys and
    // stored entries.
    entry.isDuplicate = false;
    return entry;
}

// An issue is kept until the row has a decision of the matching kind. Example: a score issue goes
// once scoreOverrides holds the row's id, whatever score was chosen.
bool CSVImportReviewResolution::keepsIssue(const CSVImportIssue &issue, const CSVImportRow &row) const
{
    const QUuid &id = row.id;
    switch (issue.kind) {
    case CSVImportIssueKind::imageTitle: return !imageTitleOverrides.contains(id);
    case CSVImportIssueKind::salonName: return !salonNameOverrides.contains(id);
    // Both ambiguity issues are settled by the same salon choice.
    case CSVImportIssueKind::ambiguousSalonName:
    case CSVImportIssueKind::ambiguousReference: return !salonChoices.contains(id);
    case CSVImportIssueKind::referenceConflict: return !conflictChoices.contains(id);
    case CSVImportIssueKind::entryClass: return !entryClassOverrides.contains(id);
    case CSVImportIssueKind::imageType: return !imageTypeOverrides.contains(id);
    case CSVImportIssueKind::status: return !statusOverrides.contains(id);
    case CSVImportIssueKind::score: return !scoreOverrides.contains(id);
    case CSVImportIssueKind::psaPath: return !psaPathOverrides.contains(id);
    case CSVImportIssueKind::country: return !countryOverrides.contains(id);
    case CSVImportIssueKind::closingDate: return !closingDateOverrides.contains(id);
    }
    // Reached only for a kind value outside the enum; such an issue is kept.
    return true;
}

namespace {

// The state of a row with the duplicate flag given in place of its entry's own.
CSVImportState effectiveStateWith(const SharedOptional<CSVSalonProposal> &salon,
                                  const SharedOptional<CSVImageProposal> &image,
                                  const SharedOptional<CSVEntryProposal> &entry,
                                  const QList<CSVImportIssue> &issues, bool duplicate)
{
    // Checks run in order, and the first that holds decides. A duplicate with an entry is skipped
    // even if it also has issues. Missing parts, issues, a blank name or title, or a missing
    // class, type or status mean review. Score and PSA path are not required. This function never
    // returns matched.
    if (entry && duplicate)
        return CSVImportState::duplicateSkip;
    if (!issues.isEmpty() || !salon || !image || !entry)
        return CSVImportState::needsReview;
    if (salon->sourceName.isEmpty() || image->sourceTitle.isEmpty())
        return CSVImportState::needsReview;
    if (!entry->entryClass || !entry->imageType || !entry->status)
        return CSVImportState::needsReview;
    // One new salon or new image is enough to make the row New.
    if (salon->isNew || image->isNew)
        return CSVImportState::newRecord;
    return CSVImportState::ready;
}

} // namespace

// Uses the entry's own duplicate flag, so it is a duplicate only if something already marked it.
CSVImportState CSVImportReviewResolution::effectiveState(const SharedOptional<CSVSalonProposal> &salon,
                                                         const SharedOptional<CSVImageProposal> &image,
                                                         const SharedOptional<CSVEntryProposal> &entry,
                                                         const QList<CSVImportIssue> &issues)
{
    return effectiveStateWith(salon, image, entry, issues, entry && entry->isDuplicate);
}

// Recounts the summary from the given rows, keeping the base's rows read and ignored. Duplicates
// are then counted by state alone, whatever the entry flags say.
CSVImportSummary CSVImportReviewResolution::effectiveSummary(const CSVImportSummary &base,
                                                             const QList<CSVImportRow> &rows)
{
    CSVImportSummary summary = CSVImportSummary::counted(base.rowsRead, base.rowsIgnored, rows);
    // Here a duplicate is a row in that state only.
    summary.duplicateEntries = 0;
    for (const CSVImportRow &row : rows) {
        if (row.state == CSVImportState::duplicateSkip)
            ++summary.duplicateEntries;
    }
    return summary;
}

// Builds a whole effective result once and returns its rows and summary; the incremental state is
// dropped.
CSVImportAnalysisResult CSVImportReviewResolution::effectiveResult(const CSVImportAnalysisResult &result) const
{
    return CSVImportEffectiveResult(result, *this).result();
}

namespace {

// Two absent dates are the same decision, and an absent date never equals a present one.
bool sameDecision(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    // The same instant written in another zone derives another local day.
    return *a == *b && a->timeSpec() == b->timeSpec() && a->offsetFromUtc() == b->offsetFromUtc();
}

// Other decisions compare by their own equality.
template <typename Value>
bool sameDecision(const Value &a, const Value &b)
{
    return a == b;
}

// Adds each row whose decision differs: one present on one side only, or present on both with
// values that are not the same decision.
template <typename Value>
void addRowsDecidedDifferently(const QHash<QUuid, Value> &a, const QHash<QUuid, Value> &b, QSet<QUuid> &rows)
{
    // Maps that still share their data hold equal content, so the scan is skipped.
    if (a.isSharedWith(b))
        return;
    for (auto item = a.cbegin(); item != a.cend(); ++item) {
        const auto other = b.constFind(item.key());
        if (other == b.cend() || !sameDecision(*other, item.value()))
            rows.insert(item.key());
    }
    // Rows already found in the first loop are added again harmlessly, since the result is a set.
    for (auto item = b.cbegin(); item != b.cend(); ++item) {
        if (!a.contains(item.key()))
            rows.insert(item.key());
    }
}

} // namespace

// The rows whose decisions differ between the two resolutions, across all eleven decision maps.
// This is a set of ids of the kind update takes. Bulk mappings are not compared; they take effect
// through the class and status overrides they write.
QSet<QUuid> CSVImportReviewResolution::rowsDecidedDifferently(const CSVImportReviewResolution &other) const
{
    QSet<QUuid> rows;
    addRowsDecidedDifferently(imageTitleOverrides, other.imageTitleOverrides, rows);
    addRowsDecidedDifferently(salonNameOverrides, other.salonNameOverrides, rows);
    addRowsDecidedDifferently(salonChoices, other.salonChoices, rows);
    addRowsDecidedDifferently(entryClassOverrides, other.entryClassOverrides, rows);
    addRowsDecidedDifferently(imageTypeOverrides, other.imageTypeOverrides, rows);
    addRowsDecidedDifferently(statusOverrides, other.statusOverrides, rows);
    addRowsDecidedDifferently(scoreOverrides, other.scoreOverrides, rows);
    addRowsDecidedDifferently(psaPathOverrides, other.psaPathOverrides, rows);
    addRowsDecidedDifferently(countryOverrides, other.countryOverrides, rows);
    addRowsDecidedDifferently(closingDateOverrides, other.closingDateOverrides, rows);
    addRowsDecidedDifferently(conflictChoices, other.conflictChoices, rows);
    return rows;
}

// What the effective result keeps beside its rows to update them: the lookups of the existing
// records, the texts of the rows' salons and images as numbers, each row's in-file entry key, the
// first row of each key, and the tallies of the counts.
struct CSVImportEffectiveResult::Derivation {
    // A row's salon and image as numbers of their texts, for the keys and the counts; -1 for none.
    struct Line {
        // Each field is the number of a text: the matched id, or the proposal id of a new salon or
        // image.
        qint32 matchedSalon = -1;
        qint32 newSalon = -1;
        qint32 matchedImage = -1;
        qint32 newImage = -1;
        // The row's entry key: the numbers of its salon and image texts (matched id, else
        // proposal id), the class and the type; -1 for a row without a complete entry or whose
        // entry is already stored.
        qint64 entryKey = -1;
    };

    // A tally of how many rows name each number, and how many numbers are named.
    struct Tally {
        // rows[n] is how many rows currently name number n.
        QList<qsizetype> rows;
        // The number of distinct numbers with a nonzero count; this becomes the summary's count of
        // salons or images.
        qsizetype named = 0;

        // Adds or removes one row for a number; -1 means none and is ignored. Example: adding 3
        // twice grows the list to four slots, sets count 2 and named 1. Removing 3 twice brings
        // named back to 0.
        void add(qint32 number, int sign)
        {
            if (number < 0)
                return;
            if (number >= rows.size())
                rows.resize(number + 1, 0);
            qsizetype &count = rows[number];
            if (sign > 0 && count++ == 0)
                ++named;
            else if (sign < 0 && --count == 0)
                --named;
        }
    };

    // One lookup shared by every derivation of this result, so each index is built at most once.
    EffectiveLookup lookup;
    // Made on the first update: opening a review needs no look-up by id.
    QHash<QUuid, qsizetype> lineByID;
    // Gives each distinct text a number, and texts.at(number) reads it back. The salon and image
    // parts of keys and tallies are these numbers.
    TextNumbers texts;
    // One line per row, in the order of the analysed rows.
    QList<Line> lines;
    // The first row of each key: it is no duplicate, every later row of the key is.
    QHash<qint64, qsizetype> firstLineOfKey;
    Tally matchedSalons;
    Tally newSalons;
    Tally matchedImages;
    Tally newImages;
    qint64 proposedNewEntries = 0;
    qint64 recordsNeedingReview = 0;
    qint64 duplicateEntries = 0;
    qint64 importable = 0;
    // The analysed summary, kept for its rows-read and rows-ignored counts.
    CSVImportSummary base;
};

namespace {

// Stricter than the state: the row must also have no issues, all three parts, no duplicate flag,
// and a class, type and status.
bool isImportable(const CSVImportRow &row)
{
    return isImportableState(row.state) && row.issues.isEmpty() && row.salon && row.image && row.entry && !row.entry->isDuplicate
           && row.entry->entryClass && row.entry->imageType && row.entry->status;
}

// The ids of the rows for which anything is decided.
QSet<QUuid> decidedRows(const CSVImportReviewResolution &resolution)
{
    QSet<QUuid> rows;
    const auto add = [&rows](const auto &decisions) {
        for (auto item = decisions.cbegin(); item != decisions.cend(); ++item)
            rows.insert(item.key());
    };
    add(resolution.imageTitleOverrides);
    add(resolution.salonNameOverrides);
    add(resolution.salonChoices);
    add(resolution.entryClassOverrides);
    add(resolution.imageTypeOverrides);
    add(resolution.statusOverrides);
    add(resolution.scoreOverrides);
    add(resolution.psaPathOverrides);
    add(resolution.countryOverrides);
    add(resolution.closingDateOverrides);
    add(resolution.conflictChoices);
    return rows;
}

} // namespace

// Precondition: the analysis passed to later updates must be this same analysis. Rows are
// addressed by their position in it.
CSVImportEffectiveResult::CSVImportEffectiveResult(const CSVImportAnalysisResult &analysis,
                                                   const CSVImportReviewResolution &resolution)
    : m_derivation(std::make_unique<Derivation>())
{
    Derivation &derivation = *m_derivation;
    derivation.base = analysis.summary;
    derivation.lines.resize(analysis.rows.size());
    derivation.firstLineOfKey.reserve(analysis.rows.size());

    // A row without decisions is its analysed row but for its duplicate flag and state, so the
    // rows start as the analysed ones, shared until a row is written.
    m_effective = analysis;
    // Rows without decisions are only keyed, not re-derived, so they stay shared with the analysis
    // unless their duplicate flag or state changes.
    const QSet<QUuid> decided = decidedRows(resolution);
    for (qsizetype line = 0; line < analysis.rows.size(); ++line) {
        if (decided.contains(analysis.rows.at(line).id))
            deriveRow(analysis, resolution, line);
        else
            keyRow(line);
        // Rows join their keys in file order, so the first row met for a key is its first row.
        joinGroup(line);
        count(line, 1);
    }
    // The summary is written once, after all rows are counted.
    refreshSummary();
}

CSVImportEffectiveResult::~CSVImportEffectiveResult() = default;

// Copies deep-copy the derivation, so each copy's tallies and groups are updated independently;
// the rows stay shared until written.
CSVImportEffectiveResult::CSVImportEffectiveResult(const CSVImportEffectiveResult &other)
    : m_derivation(std::make_unique<Derivation>(*other.m_derivation)), m_effective(other.m_effective)
{
}

CSVImportEffectiveResult &CSVImportEffectiveResult::operator=(const CSVImportEffectiveResult &other)
{
    if (this != &other) {
        m_derivation = std::make_unique<Derivation>(*other.m_derivation);
        m_effective = other.m_effective;
    }
    return *this;
}

CSVImportEffectiveResult::CSVImportEffectiveResult(CSVImportEffectiveResult &&) noexcept = default;
CSVImportEffectiveResult &CSVImportEffectiveResult::operator=(CSVImportEffectiveResult &&) noexcept = default;

qint64 CSVImportEffectiveResult::importableRowCount() const
{
    return m_derivation->importable;
}

// Re-derives just the given rows against the resolution; ids not in the analysis are skipped.
// After each row the tallies and key groups are consistent, and the summary is refreshed once at
// the end.
void CSVImportEffectiveResult::update(const CSVImportAnalysisResult &analysis,
                                      const CSVImportReviewResolution &resolution, const QSet<QUuid> &rowIDs)
{
    QHash<QUuid, qsizetype> &lineByID = m_derivation->lineByID;
    if (lineByID.isEmpty()) {
        lineByID.reserve(analysis.rows.size());
        for (qsizetype line = 0; line < analysis.rows.size(); ++line)
            lineByID.insert(analysis.rows.at(line).id, line);
    }
    // One row at a time, so that each step starts from a consistent result: the row's counts
    // taken out, the row out of its key (the next row of the key becoming its first), derived
    // again, into its new key, its counts put back.
    for (const QUuid &id : rowIDs) {
        const auto found = lineByID.constFind(id);
        if (found == lineByID.cend())
            continue;
        const qsizetype line = *found;
        // The counts come out before anything changes, so they are taken out with the same state
        // and numbers they were put in with.
        count(line, -1);
        leaveGroup(line);
        deriveRow(analysis, resolution, line);
        joinGroup(line);
        count(line, 1);
    }
    refreshSummary();
}

// Rebuilds the row at this position from the analysed row and the resolution, then keys it.
// Writing through the rows list gives this row its own copy, leaving the analysis untouched.
void CSVImportEffectiveResult::deriveRow(const CSVImportAnalysisResult &analysis,
                                         const CSVImportReviewResolution &resolution, qsizetype line)
{
    const CSVImportRow &row = analysis.rows.at(line);
    EffectiveLookup &lookup = m_derivation->lookup;
    CSVImportRow &derived = m_effective.rows[line];
    derived.id = row.id;
    derived.sourceRow = row.sourceRow;
    derived.image = effectiveImageWith(resolution, row, analysis.existingImages, lookup);
    derived.salon = effectiveSalonWith(resolution, row, analysis.existingSalons, lookup);
    // effectiveEntry clears the duplicate flag, so the state chosen below is never duplicateSkip.
    // keyRow, or joinGroup afterwards, sets the flag.
    derived.entry = resolution.effectiveEntry(row);
    derived.issues.clear();
    for (const CSVImportIssue &issue : row.issues) {
        if (resolution.keepsIssue(issue, row))
            derived.issues.append(issue);
    }
    // Example: a row whose only issue was a score issue, with a score now decided and a matched
    // salon and image, becomes Ready here.
    derived.state = CSVImportReviewResolution::effectiveState(derived.salon, derived.image, derived.entry,
                                                              derived.issues);
    keyRow(line);
}

// Works out the row's tally numbers and its entry key. If the entry is already stored, the row is
// flagged a duplicate with no key. The line is reset first, so nothing from an earlier derivation
// survives.
void CSVImportEffectiveResult::keyRow(qsizetype line)
{
    Derivation &derivation = *m_derivation;
    const CSVImportRow &row = m_effective.rows.at(line);
    Derivation::Line &keyed = derivation.lines[line];
    keyed = Derivation::Line();
    qint32 salonPart = -1;
    qint32 imagePart = -1;
    if (row.salon) {
        if (row.salon->matchedSalonID)
            keyed.matchedSalon = derivation.texts.of(*row.salon->matchedSalonID);
        // A new or unmatched salon is keyed by its proposal id. Example: "existing-salon:S1" that
        // is matched counts under "S1", while a new salon counts under its new-salon key.
        if (row.salon->isNew || !row.salon->matchedSalonID) {
            const qint32 proposal = derivation.texts.of(row.salon->proposalID);
            if (row.salon->isNew)
                keyed.newSalon = proposal;
            salonPart = row.salon->matchedSalonID ? keyed.matchedSalon : proposal;
        } else {
            salonPart = keyed.matchedSalon;
        }
    }
    if (row.image) {
        if (row.image->matchedImageID)
            keyed.matchedImage = derivation.texts.of(*row.image->matchedImageID);
        if (row.image->isNew || !row.image->matchedImageID) {
            const qint32 proposal = derivation.texts.of(row.image->proposalID);
            if (row.image->isNew)
                keyed.newImage = proposal;
            imagePart = row.image->matchedImageID ? keyed.matchedImage : proposal;
        } else {
            imagePart = keyed.matchedImage;
        }
    }

    bool stored = false;
    // A key needs a salon, an image, a class and a type; status is not part of it.
    if (row.salon && row.image && row.entry && row.entry->entryClass && row.entry->imageType) {
        const EntryClass entryClass = *row.entry->entryClass;
        const ImageType type = *row.entry->imageType;
        // Only a row matched to both a stored salon and a stored image can already have its entry
        // stored. The check uses the class's raw value and the type code, as stored identities
        // hold them.
        if (row.salon->matchedSalonID && row.image->matchedImageID &&
            derivation.lookup.hasEntry(m_effective.existingEntryKeys, *row.image->matchedImageID,
                                       *row.salon->matchedSalonID, rawValue(entryClass),
                                       csvImageTypeCode(type))) {
            stored = true;
        } else {
            // The key text is "salon|image|class|type". Class and type texts hold no "|", nor does
            // an image text without one, so the numbers of the two texts stand for the key text; an
            // image text with a "|" is split at its last one instead, so that equal key texts
            // always give equal numbers.
            qint32 salon = salonPart;
            qint32 image = imagePart;
            // Example: salon text "S1" and image text "new-image:a|b" become numbers for
            // "S1|new-image:a" and "b". Their joined key text is the same "S1|new-image:a|b".
            const QString imageText = derivation.texts.texts.at(imagePart);
            if (const qsizetype bar = imageText.lastIndexOf(u'|'); bar >= 0) {
                salon =
                    derivation.texts.of(derivation.texts.texts.at(salonPart) + u'|' + imageText.left(bar));
                image = derivation.texts.of(imageText.mid(bar + 1));
            }
            // The type takes bit 0, the class the bits from 1, the image number the bits from 6
            // and the salon number the bits from 34.
            keyed.entryKey =
                qint64(salon) << 34 | qint64(image) << 6 | qint64(entryClass) << 1 | qint64(type);
        }
    }
    // A row whose entry is stored is a duplicate; a row with a key takes its flag from the key's
    // rows, one without is none.
    if (keyed.entryKey < 0)
        setDuplicate(line, stored);
}

// Puts a keyed row into its key's group. The earliest row of a key is no duplicate, and every
// later one is. Rows with no key are left alone.
void CSVImportEffectiveResult::joinGroup(qsizetype line)
{
    const qint64 key = m_derivation->lines.at(line).entryKey;
    if (key < 0)
        return;
    const auto first = m_derivation->firstLineOfKey.find(key);
    if (first == m_derivation->firstLineOfKey.end()) {
        m_derivation->firstLineOfKey.insert(key, line);
        setDuplicate(line, false);
    } else if (line < *first) {
        const qsizetype former = *first;
        *first = line;
        setDuplicate(line, false);
        // The former first becomes a duplicate, which may change its state. Its counts are taken
        // out and put back around the change, so the tallies stay right.
        count(former, -1);
        setDuplicate(former, true);
        count(former, 1);
    } else {
        setDuplicate(line, true);
    }
}

// Only the first row of a key has anything to hand on; a later row leaving needs no change, since
// the map records only first rows.
void CSVImportEffectiveResult::leaveGroup(qsizetype line)
{
    const QList<Derivation::Line> &lines = m_derivation->lines;
    const qint64 key = lines.at(line).entryKey;
    if (key < 0)
        return;
    const auto first = m_derivation->firstLineOfKey.find(key);
    if (first == m_derivation->firstLineOfKey.end() || *first != line)
        return;
    // The next row of the key, if any, is now its first.
    for (qsizetype next = line + 1; next < lines.size(); ++next) {
        // A linear scan forward. The row's own line still holds the old key, but the scan starts
        // after it.
        if (lines.at(next).entryKey == key) {
            *first = next;
            count(next, -1);
            setDuplicate(next, false);
            count(next, 1);
            return;
        }
    }
    // No other row has the key, so the key leaves the map.
    m_derivation->firstLineOfKey.erase(first);
}

// Applies a duplicate flag and the state it gives. The caller must take the row's counts out
// before and put them back after, if the row is counted.
void CSVImportEffectiveResult::setDuplicate(qsizetype line, bool duplicate)
{
    const CSVImportRow &current = m_effective.rows.at(line);
    const CSVImportState state =
        effectiveStateWith(current.salon, current.image, current.entry, current.issues, duplicate);
    // Only a row that changes is written, so that unchanged rows stay shared with the analysis.
    if (state == current.state && (!current.entry || current.entry->isDuplicate == duplicate))
        return;
    // Writing gives this row, and its entry if flagged, their own copies.
    CSVImportRow &row = m_effective.rows[line];
    if (row.entry)
        row.entry->isDuplicate = duplicate;
    row.state = state;
}

// Adds the row's numbers and its state to the tallies for sign +1, or removes them for -1. It must
// see the same state on the way out as on the way in.
void CSVImportEffectiveResult::count(qsizetype line, int sign)
{
    const CSVImportRow &row = m_effective.rows.at(line);
    Derivation &derivation = *m_derivation;
    const Derivation::Line &keyed = derivation.lines.at(line);
    derivation.matchedSalons.add(keyed.matchedSalon, sign);
    derivation.newSalons.add(keyed.newSalon, sign);
    derivation.matchedImages.add(keyed.matchedImage, sign);
    derivation.newImages.add(keyed.newImage, sign);
    // Ready, Matched and New all count as proposed new entries, so the three columns always sum to
    // the rows counted.
    switch (row.state) {
    case CSVImportState::ready:
    case CSVImportState::matched:
    case CSVImportState::newRecord: derivation.proposedNewEntries += sign; break;
    case CSVImportState::duplicateSkip: derivation.duplicateEntries += sign; break;
    case CSVImportState::needsReview: derivation.recordsNeedingReview += sign; break;
    }
    if (isImportable(row))
        derivation.importable += sign;
}

// Writes the tallies into the result's summary. Salon and image counts are distinct numbers, not
// rows: two rows matching "S1" count one salon.
void CSVImportEffectiveResult::refreshSummary()
{
    const Derivation &derivation = *m_derivation;
    CSVImportSummary &summary = m_effective.summary;
    summary.rowsRead = derivation.base.rowsRead;
    summary.rowsIgnored = derivation.base.rowsIgnored;
    summary.existingSalonsMatched = derivation.matchedSalons.named;
    summary.proposedNewSalons = derivation.newSalons.named;
    summary.existingImagesMatched = derivation.matchedImages.named;
    summary.proposedNewImages = derivation.newImages.named;
    summary.proposedNewEntries = derivation.proposedNewEntries;
    summary.duplicateEntries = derivation.duplicateEntries;
    summary.recordsNeedingReview = derivation.recordsNeedingReview;
}

// The text that groups rows for a bulk mapping: the raw class or raw status, or empty for a row
// without an entry.
QString CSVImportReviewResolution::bulkMappingRawValue(CSVBulkMappingKind kind, const CSVImportRow &row)
{
    if (!row.entry)
        return {};
    // Composed, so that texts that look the same map together.
    return (kind == CSVBulkMappingKind::entryClass ? row.entry->rawEntryClass : row.entry->rawStatus)
        .trimmed()
        .normalized(QString::NormalizationForm_C);
}

// Records the row's class. When a bulk mapping exists for its raw text, the same class also goes
// to the other rows that share that text.
void CSVImportReviewResolution::setEntryClass(EntryClass entryClass, const CSVImportRow &row,
                                              const QList<CSVImportRow> &rows)
{
    entryClassOverrides.insert(row.id, entryClass);
    const QString text = bulkMappingRawValue(CSVBulkMappingKind::entryClass, row);
    // The mapping is looked up by this row's own raw text, so a row whose text has no mapping
    // changes only itself.
    if (bulkMappings.contains(CSVBulkMappingKey{CSVBulkMappingKind::entryClass, text}))
        applyBulkMapping(CSVBulkMappingKind::entryClass, text, row, rows);
}

void CSVImportReviewResolution::setStatus(EntryStatus status, const CSVImportRow &row, const QList<CSVImportRow> &rows)
{
    statusOverrides.insert(row.id, status);
    const QString text = bulkMappingRawValue(CSVBulkMappingKind::status, row);
    if (bulkMappings.contains(CSVBulkMappingKey{CSVBulkMappingKind::status, text}))
        applyBulkMapping(CSVBulkMappingKind::status, text, row, rows);
}

// Copies the source row's decision to each row that needs review and has the same raw text; the
// source itself may be among them. Nothing is copied when the source has no override of that kind.
void CSVImportReviewResolution::applyBulkMapping(CSVBulkMappingKind kind, const QString &rawValue,
                                                 const CSVImportRow &source, const QList<CSVImportRow> &rows)
{
    for (const CSVImportRow &row : rows) {
        // Rows already Ready, New or skipped keep their values, so a mapping never overrides a row
        // that no longer needs review.
        if (row.state != CSVImportState::needsReview || bulkMappingRawValue(kind, row) != rawValue)
            continue;
        if (kind == CSVBulkMappingKind::entryClass) {
            const auto value = entryClassOverrides.constFind(source.id);
            if (value == entryClassOverrides.cend())
                return;
            entryClassOverrides.insert(row.id, *value);
        } else {
            const auto value = statusOverrides.constFind(source.id);
            if (value == statusOverrides.cend())
                return;
            statusOverrides.insert(row.id, *value);
        }
    }
}

// How many rows needing review share this row's raw text and still carry the matching issue. Those
// are the rows a bulk mapping of that text would reach.
qint64 CSVImportReviewResolution::unresolvedRowCount(CSVBulkMappingKind kind, const CSVImportRow &row,
                                                     const QList<CSVImportRow> &rows)
{
    const QString text = bulkMappingRawValue(kind, row);
    // A blank cell is never grouped, so it counts none.
    if (text.isEmpty())
        return 0;
    const CSVImportIssueKind issueKind =
        kind == CSVBulkMappingKind::entryClass ? CSVImportIssueKind::entryClass : CSVImportIssueKind::status;
    qint64 count = 0;
    for (const CSVImportRow &candidate : rows) {
        if (candidate.state == CSVImportState::needsReview && bulkMappingRawValue(kind, candidate) == text
            && candidate.hasIssue(issueKind))
            ++count;
    }
    return count;
}
