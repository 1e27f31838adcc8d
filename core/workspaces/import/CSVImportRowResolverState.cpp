/*
 * Implements the resolver sheet over one analysed row. Each getter shows the resolution's decision
 * for the row's id, else the analysed proposal's value, else a fallback. Each setter writes
 * straight into the referenced resolution by inserting a value, removing the key, or clearing it
 * (inserting nullopt). The class and status setters and the bulk-mapping members also receive
 * m_rows, every analysed row, so they can reach rows other than this one. Combo indexes map onto
 * the lists built by the static option functions: some lists start with a placeholder at index 0,
 * while the class, type and status lists hold only values.
 */
#include "workspaces/import/CSVImportRowResolverState.h"

#include "import/CSVFieldParsers.h"

CSVImportRowResolverState::CSVImportRowResolverState(CSVImportRow row, QList<CSVImportRow> rows,
                                                     CSVImportReviewResolution &resolution)
    : m_row(std::move(row)), m_rows(std::move(rows)), m_resolution(resolution)
{
}

QString CSVImportRowResolverState::title() const
{
    // For example, source row 12 gives "Resolve CSV Row 12".
    return QStringLiteral("Resolve CSV Row %1").arg(m_row.sourceRow.rowNumber);
}

QList<CSVResolverSection> CSVImportRowResolverState::sections() const
{
    QList<CSVResolverSection> sections;
    // The order of the calls below fixes the section order, whatever order the row's issues are
    // in.
    const auto addWhen = [&](bool shown, CSVResolverSection section) {
        if (shown)
            sections.append(section);
    };
    addWhen(m_row.hasIssue(CSVImportIssueKind::imageTitle), CSVResolverSection::imageTitle);
    addWhen(m_row.hasIssue(CSVImportIssueKind::salonName), CSVResolverSection::salonName);
    // Either ambiguity kind, or both, yields the single salon section, so it appears once.
    addWhen(m_row.hasIssue(CSVImportIssueKind::ambiguousSalonName)
                || m_row.hasIssue(CSVImportIssueKind::ambiguousReference),
            CSVResolverSection::salon);
    addWhen(m_row.hasIssue(CSVImportIssueKind::referenceConflict), CSVResolverSection::patronageConflict);
    addWhen(m_row.hasIssue(CSVImportIssueKind::entryClass), CSVResolverSection::entryClass);
    addWhen(m_row.hasIssue(CSVImportIssueKind::imageType), CSVResolverSection::imageType);
    addWhen(m_row.hasIssue(CSVImportIssueKind::status), CSVResolverSection::status);
    addWhen(m_row.hasIssue(CSVImportIssueKind::score), CSVResolverSection::score);
    addWhen(m_row.hasIssue(CSVImportIssueKind::psaPath), CSVResolverSection::psaPath);
    addWhen(m_row.hasIssue(CSVImportIssueKind::country), CSVResolverSection::country);
    addWhen(m_row.hasIssue(CSVImportIssueKind::closingDate), CSVResolverSection::closingDate);
    return sections;
}

QString CSVImportRowResolverState::imageTitleText() const
{
    // A stored override wins even when it is an empty string; without one, the fallback is the
    // proposal's source title, or empty when the row has no image proposal.
    return m_resolution.imageTitleOverrides.value(m_row.id, m_row.image ? m_row.image->sourceTitle : QString());
}

void CSVImportRowResolverState::setImageTitleText(const QString &text)
{
    m_resolution.imageTitleOverrides.insert(m_row.id, text);
}

QString CSVImportRowResolverState::salonNameText() const
{
    return m_resolution.salonNameOverrides.value(m_row.id, m_row.salon ? m_row.salon->sourceName : QString());
}

void CSVImportRowResolverState::setSalonNameText(const QString &text)
{
    m_resolution.salonNameOverrides.insert(m_row.id, text);
}

QStringList CSVImportRowResolverState::salonOptions() const
{
    // Index layout: 0 is the placeholder, 1..n are the candidates in candidateSalons order, and
    // n+1 is keep-as-new; with two candidates, "Keep as new salon" is index 3.
    QStringList options{QStringLiteral("Choose salon")};
    if (m_row.salon) {
        for (const CSVSalonCandidate &candidate : m_row.salon->candidateSalons)
            options.append(candidate.name);
    }
    options.append(QStringLiteral("Keep as new salon"));
    return options;
}

int CSVImportRowResolverState::salonIndex() const
{
    const auto choice = m_resolution.salonChoices.constFind(m_row.id);
    if (choice == m_resolution.salonChoices.cend())
        return 0;
    const qsizetype candidates = m_row.salon ? m_row.salon->candidateSalons.size() : 0;
    if (choice->kind == CSVSalonChoice::Kind::keepAsNew)
        return int(candidates) + 1;
    // A use-existing choice whose candidate is not in the current list, or a row with no salon
    // proposal, falls back to the placeholder at 0.
    const qsizetype index = m_row.salon ? m_row.salon->candidateSalons.indexOf(choice->candidate) : -1;
    return index < 0 ? 0 : int(index) + 1;
}

void CSVImportRowResolverState::chooseSalon(int index)
{
    const qsizetype candidates = m_row.salon ? m_row.salon->candidateSalons.size() : 0;
    // Index 0 or below removes the decision, 1..n picks candidate index-1, and n+1 keeps the salon
    // as new; larger indexes write nothing. With no salon proposal n is 0, so the branch that
    // dereferences m_row.salon is never reached.
    if (index <= 0)
        m_resolution.salonChoices.remove(m_row.id);
    else if (index <= candidates)
        m_resolution.salonChoices.insert(m_row.id, CSVSalonChoice::useExisting(m_row.salon->candidateSalons.at(index - 1)));
    else if (index == candidates + 1)
        m_resolution.salonChoices.insert(m_row.id, CSVSalonChoice::keepAsNew());
}

QStringList CSVImportRowResolverState::conflictOptions()
{
    return {QStringLiteral("Choose action"), QStringLiteral("Use existing Velorine salon/reference"),
            QStringLiteral("Treat as different/new salon")};
}

int CSVImportRowResolverState::conflictIndex() const
{
    const auto choice = m_resolution.conflictChoices.constFind(m_row.id);
    if (choice == m_resolution.conflictChoices.cend())
        return 0;
    // Stored use-existing shows as 1; any other stored choice shows as 2.
    return *choice == CSVPatronageConflictChoice::useExisting ? 1 : 2;
}

void CSVImportRowResolverState::chooseConflict(int index)
{
    // Any index other than 1 or 2, including the placeholder 0, removes the key.
    if (index == 1)
        m_resolution.conflictChoices.insert(m_row.id, CSVPatronageConflictChoice::useExisting);
    else if (index == 2)
        m_resolution.conflictChoices.insert(m_row.id, CSVPatronageConflictChoice::treatAsNew);
    else
        m_resolution.conflictChoices.remove(m_row.id);
}

QStringList CSVImportRowResolverState::entryClassOptions()
{
    QStringList options;
    // Options follow allCases order, so an option's index is its position in allCases.
    for (EntryClass value : allCases<EntryClass>())
        options.append(rawValue(value));
    return options;
}

int CSVImportRowResolverState::entryClassIndex() const
{
    std::optional<EntryClass> value;
    if (m_resolution.entryClassOverrides.contains(m_row.id))
        value = m_resolution.entryClassOverrides.value(m_row.id);
    else if (m_row.entry)
        value = m_row.entry->entryClass;
    // With no decision and no entry proposal this returns 0, showing the first class without
    // storing it.
    return value ? int(allCases<EntryClass>().indexOf(*value)) : 0;
}

void CSVImportRowResolverState::chooseEntryClass(int index)
{
    // Out-of-range indexes are ignored; the class goes through the resolution's setter with all
    // rows rather than a direct insert, so bulk rules can take effect.
    if (index >= 0 && index < allCases<EntryClass>().size())
        m_resolution.setEntryClass(allCases<EntryClass>().at(index), m_row, m_rows);
}

QStringList CSVImportRowResolverState::imageTypeOptions()
{
    QStringList options;
    for (ImageType value : allCases<ImageType>())
        options.append(rawValue(value));
    return options;
}

int CSVImportRowResolverState::imageTypeIndex() const
{
    std::optional<ImageType> value;
    if (m_resolution.imageTypeOverrides.contains(m_row.id))
        value = m_resolution.imageTypeOverrides.value(m_row.id);
    else if (m_row.entry)
        value = m_row.entry->imageType;
    return value ? int(allCases<ImageType>().indexOf(*value)) : 0;
}

void CSVImportRowResolverState::chooseImageType(int index)
{
    // Unlike class and status, the image type is inserted directly for this row only.
    if (index >= 0 && index < allCases<ImageType>().size())
        m_resolution.imageTypeOverrides.insert(m_row.id, allCases<ImageType>().at(index));
}

QStringList CSVImportRowResolverState::statusOptions()
{
    QStringList options;
    // Status options use resultPickerOrder, not allCases, so indexes here and in statusIndex and
    // chooseStatus count positions in that order.
    for (EntryStatus value : resultPickerOrder())
        options.append(rawValue(value));
    return options;
}

int CSVImportRowResolverState::statusIndex() const
{
    std::optional<EntryStatus> value;
    if (m_resolution.statusOverrides.contains(m_row.id))
        value = m_resolution.statusOverrides.value(m_row.id);
    else if (m_row.entry)
        value = m_row.entry->status;
    return value ? int(resultPickerOrder().indexOf(*value)) : 0;
}

void CSVImportRowResolverState::chooseStatus(int index)
{
    // Like the class, the status goes through the bulk-aware setter with all rows.
    if (index >= 0 && index < resultPickerOrder().size())
        m_resolution.setStatus(resultPickerOrder().at(index), m_row, m_rows);
}

QString CSVImportRowResolverState::scoreText() const
{
    const auto found = m_resolution.scoreOverrides.constFind(m_row.id);
    if (found != m_resolution.scoreOverrides.cend())
        return *found ? QString::number(**found) : QString();
    return m_row.entry ? m_row.entry->rawScore : QString();
}

void CSVImportRowResolverState::setScoreText(const QString &text)
{
    // This always writes a key, so after any edit the file's raw score is no longer shown.
    m_resolution.scoreOverrides.insert(m_row.id, VelorineCSVImport::parseScoreInteger(text.trimmed()));
}

void CSVImportRowResolverState::clearScore()
{
    // The key is kept with no value, so scoreText shows "" instead of falling back to the file's
    // text.
    m_resolution.scoreOverrides.insert(m_row.id, std::nullopt);
}

QStringList CSVImportRowResolverState::psaPathOptions()
{
    // Index 0 is the not-applicable raw value; paths start at 1 in applicablePaths order, listed
    // by display name.
    QStringList options{rawValue(PSAStarPath::notApplicable)};
    for (PSAStarPath path : applicablePaths())
        options.append(displayName(path));
    return options;
}

int CSVImportRowResolverState::psaPathIndex() const
{
    std::optional<PSAStarPath> value;
    const auto found = m_resolution.psaPathOverrides.constFind(m_row.id);
    if (found != m_resolution.psaPathOverrides.cend())
        value = *found;
    else if (m_row.entry)
        value = m_row.entry->psaStarPath;
    // The +1 skips the N/A entry; a cleared path, no entry proposal, or a value absent from
    // applicablePaths (indexOf gives -1, plus 1 is 0) all show N/A.
    return value ? int(applicablePaths().indexOf(*value)) + 1 : 0;
}

void CSVImportRowResolverState::choosePSAPath(int index)
{
    // Choosing N/A stores a cleared path rather than removing the key, so it overrides the
    // analysed path; out-of-range indexes write nothing.
    if (index == 0)
        clearPSAPath();
    else if (index > 0 && index <= applicablePaths().size())
        m_resolution.psaPathOverrides.insert(m_row.id, applicablePaths().at(index - 1));
}

void CSVImportRowResolverState::clearPSAPath()
{
    m_resolution.psaPathOverrides.insert(m_row.id, std::nullopt);
}

QStringList CSVImportRowResolverState::countryOptions()
{
    QStringList options{QStringLiteral("Unselected")};
    for (const Country &country : Country::allCases())
        options.append(country.rawValue());
    return options;
}

int CSVImportRowResolverState::countryIndex() const
{
    std::optional<Country> value;
    const auto found = m_resolution.countryOverrides.constFind(m_row.id);
    if (found != m_resolution.countryOverrides.cend())
        value = *found;
    else if (m_row.salon)
        value = m_row.salon->country;
    if (!value)
        return 0;
    // A country not in the canonical list also shows "Unselected".
    const qsizetype index = Country::allCases().indexOf(*value);
    return index < 0 ? 0 : int(index) + 1;
}

void CSVImportRowResolverState::chooseCountry(int index)
{
    // As with the PSA path, "Unselected" clears instead of removing, so it overrides the salon's
    // analysed country.
    if (index == 0)
        clearCountry();
    else if (index > 0 && index <= Country::allCases().size())
        m_resolution.countryOverrides.insert(m_row.id, Country::allCases().at(index - 1));
}

void CSVImportRowResolverState::clearCountry()
{
    m_resolution.countryOverrides.insert(m_row.id, std::nullopt);
}

QDate CSVImportRowResolverState::closingDateShown(const QDate &today) const
{
    const auto found = m_resolution.closingDateOverrides.constFind(m_row.id);
    // A cleared date shows today; otherwise the stored value is converted to its local day.
    // Showing today never writes anything.
    if (found != m_resolution.closingDateOverrides.cend())
        return *found ? csvLocalDay(**found) : today;
    if (m_row.salon && m_row.salon->closingDate)
        return csvLocalDay(*m_row.salon->closingDate);
    return today;
}

void CSVImportRowResolverState::setClosingDate(const QDate &day)
{
    // Invalid days are ignored; csvClosingDateOfDay turns the day into the stored form.
    if (day.isValid())
        m_resolution.closingDateOverrides.insert(m_row.id, csvClosingDateOfDay(day));
}

void CSVImportRowResolverState::clearClosingDate()
{
    m_resolution.closingDateOverrides.insert(m_row.id, std::nullopt);
}

bool CSVImportRowResolverState::hasBulkMapping(CSVBulkMappingKind kind) const
{
    // Both conditions are required: the row must have non-empty raw text for this kind, and at
    // least two unresolved rows across m_rows must be counted for it.
    return !CSVImportReviewResolution::bulkMappingRawValue(kind, m_row).isEmpty()
           && CSVImportReviewResolution::unresolvedRowCount(kind, m_row, m_rows) >= 2;
}

QString CSVImportRowResolverState::bulkMappingTitle(CSVBulkMappingKind kind) const
{
    const QString label = kind == CSVBulkMappingKind::entryClass ? QStringLiteral("Apply this class mapping")
                                                                 : QStringLiteral("Apply this status mapping");
    // For example, with kind entryClass, 3 unresolved rows and raw text "Colour", this gives the
    // header's example title; the count is recomputed on each call, so it tracks rows as they are
    // resolved.
    return QStringLiteral("%1 to all %2 unresolved \"%3\" rows")
        .arg(label)
        .arg(CSVImportReviewResolution::unresolvedRowCount(kind, m_row, m_rows))
        .arg(CSVImportReviewResolution::bulkMappingRawValue(kind, m_row));
}

bool CSVImportRowResolverState::isBulkMappingOn(CSVBulkMappingKind kind) const
{
    return m_resolution.bulkMappings.contains(
        CSVBulkMappingKey{kind, CSVImportReviewResolution::bulkMappingRawValue(kind, m_row)});
}

void CSVImportRowResolverState::setBulkMappingOn(CSVBulkMappingKind kind, bool on)
{
    const QString text = CSVImportReviewResolution::bulkMappingRawValue(kind, m_row);
    // The key is the kind plus this row's raw text, so one mapping covers every row with that
    // text.
    const CSVBulkMappingKey key{kind, text};
    if (!on) {
        // Turning the mapping off here only removes the key; this method makes no call to undo
        // decisions written by an earlier applyBulkMapping.
        m_resolution.bulkMappings.remove(key);
        return;
    }
    m_resolution.bulkMappings.insert(key);
    // The key is recorded first, then the mapping for this text is applied across all rows.
    m_resolution.applyBulkMapping(kind, text, m_row, m_rows);
}
