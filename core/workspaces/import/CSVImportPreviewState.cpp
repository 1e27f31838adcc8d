/*
 * Holds the CSV import preview: the analysis result, the user's review resolution, an effective
 * view derived from both, and the selected row. Picker cells map a row's value to an index in an
 * option list that starts with "Choose". Choosing an option edits a copy of the resolution.
 * setResolution then refreshes the effective view only for the rows that the new resolution
 * decides differently.
 */
#include "workspaces/import/CSVImportPreviewState.h"

#include <QFileInfo>

#include "import/CSVImportRecords.h"

namespace CSVImportPreviewTexts {

QString displayImageTitle(const CSVImportRow &row)
{
    if (!row.image)
        return {};
    // A matched library title is shown in place of the title read from the file.
    return row.image->matchedImageTitle.value_or(row.image->sourceTitle);
}

QString displaySalonName(const CSVImportRow &row)
{
    if (!row.salon)
        return {};
    return row.salon->matchedSalonName.value_or(row.salon->sourceName);
}

QString displayClosingDate(const CSVImportRow &row)
{
    if (!row.salon)
        return {};
    // A valid parsed date is shown as the yyyy-MM-dd of its local day; otherwise the raw text from
    // the file is shown.
    if (row.salon->closingDate && row.salon->closingDate->isValid())
        return csvLocalDay(*row.salon->closingDate).toString(QStringLiteral("yyyy-MM-dd"));
    return row.salon->rawClosingDate;
}

} // namespace CSVImportPreviewTexts

namespace {

CSVImportIssueKind issueKind(CSVPreviewField field)
{
    switch (field) {
    case CSVPreviewField::entryClass: return CSVImportIssueKind::entryClass;
    case CSVPreviewField::status: return CSVImportIssueKind::status;
    case CSVPreviewField::imageType: return CSVImportIssueKind::imageType;
    case CSVPreviewField::psaPath: return CSVImportIssueKind::psaPath;
    }
    // Reached only for a value outside the enumeration, and falls back to the first kind.
    return CSVImportIssueKind::entryClass;
}

QString chooseTitle()
{
    return QStringLiteral("Choose");
}

} // namespace

// m_effective is built from m_result and m_resolution, so it relies on both being initialised
// before it.
CSVImportPreviewState::CSVImportPreviewState(CSVImportAnalysisResult result)
    : m_result(std::move(result)), m_effective(m_result, m_resolution)
{
}

void CSVImportPreviewState::setResolution(const CSVImportReviewResolution &resolution)
{
    // Diffed before the assignment, because afterwards old and new would be the same. When no row
    // is decided differently, the effective rows are left as they are.
    const QSet<QUuid> changed = m_resolution.rowsDecidedDifferently(resolution);
    m_resolution = resolution;
    if (!changed.isEmpty())
        m_effective.update(m_result, m_resolution, changed);
}

QString CSVImportPreviewState::fileName() const
{
    return QFileInfo(m_result.fileURL).fileName();
}

QString CSVImportPreviewState::ignoredColumnsText() const
{
    if (m_result.ignoredColumnHeadings.isEmpty())
        return {};
    return QStringLiteral("Ignored columns: ") + m_result.ignoredColumnHeadings.join(QStringLiteral(", "));
}

bool CSVImportPreviewState::isPicker(CSVPreviewField field, qsizetype line) const
{
    // A field becomes a picker only on rows whose analysis raised an issue of the matching kind.
    return analysedRow(line).hasIssue(issueKind(field));
}

QStringList CSVImportPreviewState::pickerOptions(CSVPreviewField field)
{
    // Index 0 is "Choose", meaning no override. For the PSA path, index 1 is not applicable and
    // the applicable paths follow from index 2.
    QStringList options{chooseTitle()};
    switch (field) {
    case CSVPreviewField::entryClass:
        for (EntryClass value : allCases<EntryClass>())
            options.append(rawValue(value));
        break;
    case CSVPreviewField::status:
        for (EntryStatus value : resultPickerOrder())
            options.append(rawValue(value));
        break;
    case CSVPreviewField::imageType:
        for (ImageType value : allCases<ImageType>())
            options.append(rawValue(value));
        break;
    case CSVPreviewField::psaPath:
        options.append(rawValue(PSAStarPath::notApplicable));
        for (PSAStarPath value : applicablePaths())
            options.append(rawValue(value));
        break;
    }
    return options;
}

int CSVImportPreviewState::pickerIndex(CSVPreviewField field, qsizetype line) const
{
    const CSVImportRow &row = analysedRow(line);
    const SharedOptional<CSVEntryProposal> &entry = row.entry;
    switch (field) {
    case CSVPreviewField::entryClass: {
        // An override for the row wins over the value the file proposed; a row with neither shows
        // Choose (index 0).
        const auto value = m_resolution.entryClassOverrides.contains(row.id)
                               ? std::optional<EntryClass>(m_resolution.entryClassOverrides.value(row.id))
                               : (entry ? entry->entryClass : std::nullopt);
        return value ? int(allCases<EntryClass>().indexOf(*value)) + 1 : 0;
    }
    case CSVPreviewField::status: {
        const auto value = m_resolution.statusOverrides.contains(row.id)
                               ? std::optional<EntryStatus>(m_resolution.statusOverrides.value(row.id))
                               : (entry ? entry->status : std::nullopt);
        return value ? int(resultPickerOrder().indexOf(*value)) + 1 : 0;
    }
    case CSVPreviewField::imageType: {
        const auto value = m_resolution.imageTypeOverrides.contains(row.id)
                               ? std::optional<ImageType>(m_resolution.imageTypeOverrides.value(row.id))
                               : (entry ? entry->imageType : std::nullopt);
        return value ? int(allCases<ImageType>().indexOf(*value)) + 1 : 0;
    }
    case CSVPreviewField::psaPath: {
        const auto found = m_resolution.psaPathOverrides.constFind(row.id);
        if (found != m_resolution.psaPathOverrides.cend())
            return *found ? int(applicablePaths().indexOf(**found)) + 2 : 1;
        if (entry && entry->psaStarPath)
            return int(applicablePaths().indexOf(*entry->psaStarPath)) + 2;
        return 0;
    }
    }
    return 0;
}

void CSVImportPreviewState::choosePickerOption(CSVPreviewField field, qsizetype line, int index)
{
    const CSVImportRow &row = analysedRow(line);
    // Edited as a copy so that setResolution can compare the old and new resolutions.
    CSVImportReviewResolution resolution = m_resolution;
    switch (field) {
    case CSVPreviewField::entryClass:
        // An index past the option list is ignored and leaves the resolution as it was.
        if (index <= 0)
            resolution.entryClassOverrides.remove(row.id);
        else if (index <= allCases<EntryClass>().size())
            resolution.setEntryClass(allCases<EntryClass>().at(index - 1), row, m_result.rows);
        break;
    case CSVPreviewField::status:
        if (index <= 0)
            resolution.statusOverrides.remove(row.id);
        else if (index <= resultPickerOrder().size())
            resolution.setStatus(resultPickerOrder().at(index - 1), row, m_result.rows);
        break;
    case CSVPreviewField::imageType:
        if (index <= 0)
            resolution.imageTypeOverrides.remove(row.id);
        else if (index <= allCases<ImageType>().size())
            resolution.imageTypeOverrides.insert(row.id, allCases<ImageType>().at(index - 1));
        break;
    case CSVPreviewField::psaPath:
        if (index <= 0)
            resolution.psaPathOverrides.remove(row.id);
        else if (index == 1)
            resolution.psaPathOverrides.insert(row.id, std::nullopt);
        else if (index - 2 < applicablePaths().size())
            resolution.psaPathOverrides.insert(row.id, applicablePaths().at(index - 2));
        break;
    }
    setResolution(resolution);
}

QString CSVImportPreviewState::cellText(CSVPreviewField field, qsizetype line) const
{
    const SharedOptional<CSVEntryProposal> &entry = effectiveRow(line).entry;
    if (!entry)
        return {};
    switch (field) {
    // A value that did not parse falls back to the raw text from the file.
    case CSVPreviewField::entryClass: return entry->entryClass ? rawValue(*entry->entryClass) : entry->rawEntryClass;
    case CSVPreviewField::status: return entry->status ? rawValue(*entry->status) : entry->rawStatus;
    case CSVPreviewField::imageType: return entry->imageType ? rawValue(*entry->imageType) : entry->rawImageType;
    case CSVPreviewField::psaPath: return entry->psaStarPath ? rawValue(*entry->psaStarPath) : entry->rawPSAPath;
    }
    return {};
}

std::optional<qsizetype> CSVImportPreviewState::selectedLine() const
{
    if (!m_selection)
        return std::nullopt;
    // The selection is kept as a row identifier and found by a linear scan. An identifier that is
    // no longer among the rows gives no line.
    for (qsizetype line = 0; line < m_result.rows.size(); ++line) {
        if (m_result.rows.at(line).id == *m_selection)
            return line;
    }
    return std::nullopt;
}

bool CSVImportPreviewState::canResolveSelection() const
{
    const auto line = selectedLine();
    return line && effectiveRow(*line).state == CSVImportState::needsReview;
}

bool CSVImportPreviewState::opensResolverOnDoubleClick(qsizetype line) const
{
    // An out-of-range line gives false instead of reaching effectiveRow. Only rows that still need
    // review open the resolver.
    return line >= 0 && line < rowCount() && effectiveRow(line).state == CSVImportState::needsReview;
}
