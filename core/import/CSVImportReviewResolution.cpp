#include "import/CSVImportReviewResolution.h"

#include "import/CSVImportAnalysis.h"

size_t qHash(const CSVBulkMappingKey &key, size_t seed)
{
    return qHashMulti(seed, int(key.kind), key.rawValue);
}

namespace {

// The existing records by the keys the re-derivation looks up: built once per effective result
// in place of a scan per row. Images keep the first of each title key; salons keep every index
// of each name key, since a name re-match needs exactly one.
struct EffectiveLookup {
    QHash<QString, qsizetype> imageByTitle;
    QHash<QString, QList<qsizetype>> salonsByName;
    QSet<QString> entryIdentities;

    static QString identityKey(const QString &imageID, const QString &salonID, const QString &entryClassValue,
                               const QString &imageTypeValue)
    {
        return imageID + u'|' + salonID + u'|' + entryClassValue + u'|' + imageTypeValue;
    }

    void addImages(const QList<CSVImageCandidate> &images)
    {
        for (qsizetype index = 0; index < images.size(); ++index) {
            const QString key = csvMatchingKey(images.at(index).title);
            if (!imageByTitle.contains(key))
                imageByTitle.insert(key, index);
        }
    }

    void addSalons(const QList<CSVSalonCandidate> &salons)
    {
        for (qsizetype index = 0; index < salons.size(); ++index)
            salonsByName[csvMatchingKey(salons.at(index).name)].append(index);
    }

    void addEntries(const QList<CSVImportEntryIdentity> &entries)
    {
        for (const CSVImportEntryIdentity &entry : entries)
            entryIdentities.insert(
                identityKey(entry.imageID, entry.salonID, entry.entryClassValue, entry.imageTypeValue));
    }
};

std::optional<CSVImageProposal> effectiveImageWith(const CSVImportReviewResolution &resolution,
                                                   const CSVImportRow &row,
                                                   const QList<CSVImageCandidate> &existingImages,
                                                   const EffectiveLookup &lookup)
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
    const qsizetype index = lookup.imageByTitle.value(key, -1);
    if (index >= 0) {
        const CSVImageCandidate &image = existingImages.at(index);
        return CSVImageProposal{QStringLiteral("existing-image:") + image.id, title, image.id, image.title, false};
    }
    return CSVImageProposal{QStringLiteral("new-image:") + key, title, std::nullopt, std::nullopt, true};
}

std::optional<CSVSalonProposal> effectiveSalonWith(const CSVImportReviewResolution &resolution,
                                                   const CSVImportRow &row,
                                                   const QList<CSVSalonCandidate> &existingSalons,
                                                   const EffectiveLookup &lookup)
{
    if (!row.salon)
        return std::nullopt;
    const CSVSalonProposal &analysed = *row.salon;

    const auto choice = resolution.salonChoices.constFind(row.id);
    if (choice != resolution.salonChoices.cend() && choice->kind == CSVSalonChoice::Kind::useExisting) {
        CSVSalonProposal proposal = analysed;
        proposal.proposalID = QStringLiteral("existing-salon:") + choice->candidate.id;
        proposal.matchedSalonID = choice->candidate.id;
        proposal.matchedSalonName = choice->candidate.name;
        proposal.isNew = false;
        return proposal;
    }

    bool makeNew = false;
    if (choice != resolution.salonChoices.cend())
        makeNew = true;
    else if (const auto conflict = resolution.conflictChoices.constFind(row.id);
             conflict != resolution.conflictChoices.cend() && *conflict == CSVPatronageConflictChoice::treatAsNew)
        makeNew = true;

    const auto nameOverride = resolution.salonNameOverrides.constFind(row.id);
    const bool hasNameOverride = nameOverride != resolution.salonNameOverrides.cend();
    const QString name = (hasNameOverride ? *nameOverride : analysed.sourceName).trimmed();
    const auto countryOverride = resolution.countryOverrides.constFind(row.id);
    const bool hasCountryOverride = countryOverride != resolution.countryOverrides.cend();
    const std::optional<Country> country = hasCountryOverride ? *countryOverride : analysed.country;
    const auto dateOverride = resolution.closingDateOverrides.constFind(row.id);
    const bool hasDateOverride = dateOverride != resolution.closingDateOverrides.cend();
    const std::optional<QDateTime> closingDate = hasDateOverride ? *dateOverride : analysed.closingDate;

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
    if (hasNameOverride) {
        const QList<qsizetype> found = lookup.salonsByName.value(csvMatchingKey(name));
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
    if (hasCountryOverride || hasDateOverride)
        return newSalon();
    return analysed;
}

} // namespace

std::optional<CSVImageProposal> CSVImportReviewResolution::effectiveImage(
    const CSVImportRow &row, const QList<CSVImageCandidate> &existingImages) const
{
    EffectiveLookup lookup;
    lookup.addImages(existingImages);
    return effectiveImageWith(*this, row, existingImages, lookup);
}

std::optional<CSVSalonProposal> CSVImportReviewResolution::effectiveSalon(
    const CSVImportRow &row, const QList<CSVSalonCandidate> &existingSalons) const
{
    EffectiveLookup lookup;
    lookup.addSalons(existingSalons);
    return effectiveSalonWith(*this, row, existingSalons, lookup);
}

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
    entry.isDuplicate = false;
    return entry;
}

bool CSVImportReviewResolution::keepsIssue(const CSVImportIssue &issue, const CSVImportRow &row) const
{
    const QUuid &id = row.id;
    switch (issue.kind) {
    case CSVImportIssueKind::imageTitle: return !imageTitleOverrides.contains(id);
    case CSVImportIssueKind::salonName: return !salonNameOverrides.contains(id);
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
    return true;
}

CSVImportState CSVImportReviewResolution::effectiveState(const std::optional<CSVSalonProposal> &salon,
                                                         const std::optional<CSVImageProposal> &image,
                                                         const std::optional<CSVEntryProposal> &entry,
                                                         const QList<CSVImportIssue> &issues)
{
    if (entry && entry->isDuplicate)
        return CSVImportState::duplicateSkip;
    if (!issues.isEmpty() || !salon || !image || !entry)
        return CSVImportState::needsReview;
    if (salon->sourceName.isEmpty() || image->sourceTitle.isEmpty())
        return CSVImportState::needsReview;
    if (!entry->entryClass || !entry->imageType || !entry->status)
        return CSVImportState::needsReview;
    if (salon->isNew || image->isNew)
        return CSVImportState::newRecord;
    return CSVImportState::ready;
}

CSVImportSummary CSVImportReviewResolution::effectiveSummary(const CSVImportSummary &base,
                                                             const QList<CSVImportRow> &rows)
{
    CSVImportSummary summary = VelorineCSVImport::summaryOf(base.rowsRead, base.rowsIgnored, rows);
    // Here a duplicate is a row in that state only.
    summary.duplicateEntries = 0;
    for (const CSVImportRow &row : rows) {
        if (row.state == CSVImportState::duplicateSkip)
            ++summary.duplicateEntries;
    }
    return summary;
}

CSVImportAnalysisResult CSVImportReviewResolution::effectiveResult(const CSVImportAnalysisResult &result) const
{
    return CSVImportEffectiveResult(result, *this).result();
}

namespace {

bool sameDecision(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    // The same instant written in another zone derives another local day.
    return *a == *b && a->timeSpec() == b->timeSpec() && a->offsetFromUtc() == b->offsetFromUtc();
}

template <typename Value>
bool sameDecision(const Value &a, const Value &b)
{
    return a == b;
}

template <typename Value>
void addRowsDecidedDifferently(const QHash<QUuid, Value> &a, const QHash<QUuid, Value> &b, QSet<QUuid> &rows)
{
    if (a.isSharedWith(b))
        return;
    for (auto item = a.cbegin(); item != a.cend(); ++item) {
        const auto other = b.constFind(item.key());
        if (other == b.cend() || !sameDecision(*other, item.value()))
            rows.insert(item.key());
    }
    for (auto item = b.cbegin(); item != b.cend(); ++item) {
        if (!a.contains(item.key()))
            rows.insert(item.key());
    }
}

} // namespace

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
// records, each row's in-file entry key, the first row of each key, and the tallies of the counts.
struct CSVImportEffectiveResult::Derivation {
    EffectiveLookup lookup;
    QHash<QUuid, qsizetype> lineByID;
    // The key of a row whose entry counts against the file's other rows; empty for a row without
    // a complete entry or whose entry is already stored.
    QList<QString> entryKeys;
    // The first row of each key: it is no duplicate, every later row of the key is.
    QHash<QString, qsizetype> firstLineOfKey;
    // How many rows name each matched or new salon and image: a count is the number of keys.
    QHash<QString, qsizetype> matchedSalons;
    QHash<QString, qsizetype> newSalons;
    QHash<QString, qsizetype> matchedImages;
    QHash<QString, qsizetype> newImages;
    qint64 proposedNewEntries = 0;
    qint64 recordsNeedingReview = 0;
    qint64 duplicateEntries = 0;
    qint64 importable = 0;
    CSVImportSummary base;
};

namespace {

void tally(QHash<QString, qsizetype> &counts, const QString &key, int sign)
{
    if (sign > 0) {
        ++counts[key];
        return;
    }
    const auto found = counts.find(key);
    if (found != counts.end() && --*found <= 0)
        counts.erase(found);
}

bool isImportable(const CSVImportRow &row)
{
    const bool importable = row.state == CSVImportState::ready || row.state == CSVImportState::matched
                            || row.state == CSVImportState::newRecord;
    return importable && row.issues.isEmpty() && row.salon && row.image && row.entry && !row.entry->isDuplicate
           && row.entry->entryClass && row.entry->imageType && row.entry->status;
}

} // namespace

CSVImportEffectiveResult::CSVImportEffectiveResult(const CSVImportAnalysisResult &analysis,
                                                   const CSVImportReviewResolution &resolution)
    : m_derivation(std::make_unique<Derivation>())
{
    Derivation &derivation = *m_derivation;
    derivation.lookup.addImages(analysis.existingImages);
    derivation.lookup.addSalons(analysis.existingSalons);
    derivation.lookup.addEntries(analysis.existingEntryKeys);
    derivation.base = analysis.summary;
    derivation.lineByID.reserve(analysis.rows.size());
    derivation.entryKeys.resize(analysis.rows.size());

    m_effective.fileURL = analysis.fileURL;
    m_effective.ignoredColumnHeadings = analysis.ignoredColumnHeadings;
    m_effective.existingEntryKeys = analysis.existingEntryKeys;
    m_effective.existingSalons = analysis.existingSalons;
    m_effective.existingImages = analysis.existingImages;
    // Each row is made in place once (a list sized up front would first be written empty).
    m_effective.rows.reserve(analysis.rows.size());
    for (qsizetype line = 0; line < analysis.rows.size(); ++line) {
        derivation.lineByID.insert(analysis.rows.at(line).id, line);
        m_effective.rows.emplaceBack();
        deriveRow(analysis, resolution, line);
        joinGroup(line);
        count(line, 1);
    }
    refreshSummary();
}

CSVImportEffectiveResult::~CSVImportEffectiveResult() = default;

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

void CSVImportEffectiveResult::update(const CSVImportAnalysisResult &analysis,
                                      const CSVImportReviewResolution &resolution, const QSet<QUuid> &rowIDs)
{
    // One row at a time, so that each step starts from a consistent result: the row's counts
    // taken out, the row out of its key (the next row of the key becoming its first), derived
    // again, into its new key, its counts put back.
    for (const QUuid &id : rowIDs) {
        const auto found = m_derivation->lineByID.constFind(id);
        if (found == m_derivation->lineByID.cend())
            continue;
        const qsizetype line = *found;
        count(line, -1);
        leaveGroup(line);
        deriveRow(analysis, resolution, line);
        joinGroup(line);
        count(line, 1);
    }
    refreshSummary();
}

void CSVImportEffectiveResult::deriveRow(const CSVImportAnalysisResult &analysis,
                                         const CSVImportReviewResolution &resolution, qsizetype line)
{
    const CSVImportRow &row = analysis.rows.at(line);
    const EffectiveLookup &lookup = m_derivation->lookup;
    CSVImportRow &derived = m_effective.rows[line];
    derived.id = row.id;
    derived.sourceRow = row.sourceRow;
    derived.image = effectiveImageWith(resolution, row, analysis.existingImages, lookup);
    derived.salon = effectiveSalonWith(resolution, row, analysis.existingSalons, lookup);
    derived.entry = resolution.effectiveEntry(row);
    derived.issues.clear();
    for (const CSVImportIssue &issue : row.issues) {
        if (resolution.keepsIssue(issue, row))
            derived.issues.append(issue);
    }

    QString &key = m_derivation->entryKeys[line];
    key.clear();
    if (derived.salon && derived.image && derived.entry && derived.entry->entryClass && derived.entry->imageType) {
        const CSVSalonProposal &salon = *derived.salon;
        const CSVImageProposal &image = *derived.image;
        const EntryClass entryClass = *derived.entry->entryClass;
        const ImageType type = *derived.entry->imageType;
        if (salon.matchedSalonID && image.matchedImageID
            && lookup.entryIdentities.contains(EffectiveLookup::identityKey(
                *image.matchedImageID, *salon.matchedSalonID, rawValue(entryClass), csvImageTypeCode(type))))
            derived.entry->isDuplicate = true;
        else
            key = VelorineCSVImport::entryKey(salon, image, entryClass, type);
    }
    derived.state = CSVImportReviewResolution::effectiveState(derived.salon, derived.image, derived.entry,
                                                              derived.issues);
}

void CSVImportEffectiveResult::joinGroup(qsizetype line)
{
    const QString &key = m_derivation->entryKeys.at(line);
    if (key.isEmpty())
        return;
    const auto first = m_derivation->firstLineOfKey.find(key);
    if (first == m_derivation->firstLineOfKey.end()) {
        m_derivation->firstLineOfKey.insert(key, line);
        setDuplicate(line, false);
    } else if (line < *first) {
        const qsizetype former = *first;
        *first = line;
        setDuplicate(line, false);
        count(former, -1);
        setDuplicate(former, true);
        count(former, 1);
    } else {
        setDuplicate(line, true);
    }
}

void CSVImportEffectiveResult::leaveGroup(qsizetype line)
{
    const QString key = m_derivation->entryKeys.at(line);
    if (key.isEmpty())
        return;
    const auto first = m_derivation->firstLineOfKey.find(key);
    if (first == m_derivation->firstLineOfKey.end() || *first != line)
        return;
    // The next row of the key, if any, is now its first.
    const QList<QString> &keys = m_derivation->entryKeys;
    for (qsizetype next = line + 1; next < keys.size(); ++next) {
        if (keys.at(next) == key) {
            *first = next;
            count(next, -1);
            setDuplicate(next, false);
            count(next, 1);
            return;
        }
    }
    m_derivation->firstLineOfKey.erase(first);
}

void CSVImportEffectiveResult::setDuplicate(qsizetype line, bool duplicate)
{
    CSVImportRow &row = m_effective.rows[line];
    row.entry->isDuplicate = duplicate;
    row.state = CSVImportReviewResolution::effectiveState(row.salon, row.image, row.entry, row.issues);
}

void CSVImportEffectiveResult::count(qsizetype line, int sign)
{
    const CSVImportRow &row = m_effective.rows.at(line);
    Derivation &derivation = *m_derivation;
    if (row.salon) {
        if (row.salon->matchedSalonID)
            tally(derivation.matchedSalons, *row.salon->matchedSalonID, sign);
        if (row.salon->isNew)
            tally(derivation.newSalons, row.salon->proposalID, sign);
    }
    if (row.image) {
        if (row.image->matchedImageID)
            tally(derivation.matchedImages, *row.image->matchedImageID, sign);
        if (row.image->isNew)
            tally(derivation.newImages, row.image->proposalID, sign);
    }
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

void CSVImportEffectiveResult::refreshSummary()
{
    const Derivation &derivation = *m_derivation;
    CSVImportSummary &summary = m_effective.summary;
    summary.rowsRead = derivation.base.rowsRead;
    summary.rowsIgnored = derivation.base.rowsIgnored;
    summary.existingSalonsMatched = derivation.matchedSalons.size();
    summary.proposedNewSalons = derivation.newSalons.size();
    summary.existingImagesMatched = derivation.matchedImages.size();
    summary.proposedNewImages = derivation.newImages.size();
    summary.proposedNewEntries = derivation.proposedNewEntries;
    summary.duplicateEntries = derivation.duplicateEntries;
    summary.recordsNeedingReview = derivation.recordsNeedingReview;
}

QString CSVImportReviewResolution::bulkMappingRawValue(CSVBulkMappingKind kind, const CSVImportRow &row)
{
    if (!row.entry)
        return {};
    // Composed, so that texts that look the same map together.
    return (kind == CSVBulkMappingKind::entryClass ? row.entry->rawEntryClass : row.entry->rawStatus)
        .trimmed()
        .normalized(QString::NormalizationForm_C);
}

void CSVImportReviewResolution::setEntryClass(EntryClass entryClass, const CSVImportRow &row,
                                              const QList<CSVImportRow> &rows)
{
    entryClassOverrides.insert(row.id, entryClass);
    const QString text = bulkMappingRawValue(CSVBulkMappingKind::entryClass, row);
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

void CSVImportReviewResolution::applyBulkMapping(CSVBulkMappingKind kind, const QString &rawValue,
                                                 const CSVImportRow &source, const QList<CSVImportRow> &rows)
{
    for (const CSVImportRow &row : rows) {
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

qint64 CSVImportReviewResolution::unresolvedRowCount(CSVBulkMappingKind kind, const CSVImportRow &row,
                                                     const QList<CSVImportRow> &rows)
{
    const QString text = bulkMappingRawValue(kind, row);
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
