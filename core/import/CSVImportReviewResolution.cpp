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
    EffectiveLookup lookup;
    lookup.addImages(result.existingImages);
    lookup.addSalons(result.existingSalons);
    lookup.addEntries(result.existingEntryKeys);

    CSVImportAnalysisResult effective;
    effective.fileURL = result.fileURL;
    effective.ignoredColumnHeadings = result.ignoredColumnHeadings;
    effective.existingEntryKeys = result.existingEntryKeys;
    effective.existingSalons = result.existingSalons;
    effective.existingImages = result.existingImages;
    effective.rows.reserve(result.rows.size());

    QSet<QString> duplicateKeys;
    for (const CSVImportRow &row : result.rows) {
        CSVImportRow derived;
        derived.id = row.id;
        derived.sourceRow = row.sourceRow;
        derived.image = effectiveImageWith(*this, row, result.existingImages, lookup);
        derived.salon = effectiveSalonWith(*this, row, result.existingSalons, lookup);
        derived.entry = effectiveEntry(row);
        for (const CSVImportIssue &issue : row.issues) {
            if (keepsIssue(issue, row))
                derived.issues.append(issue);
        }

        if (derived.salon && derived.image && derived.entry && derived.entry->entryClass && derived.entry->imageType) {
            const CSVSalonProposal &salon = *derived.salon;
            const CSVImageProposal &image = *derived.image;
            const EntryClass entryClass = *derived.entry->entryClass;
            const ImageType type = *derived.entry->imageType;
            bool duplicate = false;
            if (salon.matchedSalonID && image.matchedImageID
                && lookup.entryIdentities.contains(EffectiveLookup::identityKey(
                    *image.matchedImageID, *salon.matchedSalonID, rawValue(entryClass), csvImageTypeCode(type)))) {
                duplicate = true;
            } else {
                const QString key = VelorineCSVImport::entryKey(salon, image, entryClass, type);
                const qsizetype before = duplicateKeys.size();
                duplicateKeys.insert(key);
                duplicate = duplicateKeys.size() == before;
            }
            derived.entry->isDuplicate = duplicate;
        }
        derived.state = effectiveState(derived.salon, derived.image, derived.entry, derived.issues);
        effective.rows.append(std::move(derived));
    }
    effective.summary = effectiveSummary(result.summary, effective.rows);
    return effective;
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
