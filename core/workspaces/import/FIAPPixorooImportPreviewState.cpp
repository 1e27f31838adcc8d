/*
 * Drives the FIAP Pixoroo import preview table. It keeps the analysed result, a review resolution,
 * and m_reviewed, a reviewed result built from both that setResolution refreshes only for rows
 * whose decisions changed. Every mutator copies the resolution, changes it once, and passes the
 * copy through setResolution, so the table never reads a stale reviewed row. Whether a cell is a
 * picker and which review controls appear depend on the analysed row; the state, status text,
 * counts and issue note come from the reviewed row. Bulk label counts are taken once, at
 * construction, from the analysed rows.
 */
#include "workspaces/import/FIAPPixorooImportPreviewState.h"

#include <QFileInfo>

using Resolution = FIAPPixorooImportReviewResolution;

QString FIAPPixorooImportPreviewState::columnTitle(Column column)
{
    switch (column) {
    case Column::row: return QStringLiteral("Row");
    case Column::image: return QStringLiteral("Image");
    case Column::salon: return QStringLiteral("Salon");
    case Column::fiapReference: return QStringLiteral("FIAP Reference");
    case Column::entryClass: return QStringLiteral("Entry Class");
    case Column::result: return QStringLiteral("Result");
    case Column::type: return QStringLiteral("Type");
    case Column::status: return QStringLiteral("Status");
    case Column::review: return QStringLiteral("Review");
    case Column::issueNote: return QStringLiteral("Issue / Note");
    }
    return {};
}

int FIAPPixorooImportPreviewState::minimumColumnWidth(Column column)
{
    // Both width tables are indexed by int(column), so their entries must follow the Column enum's
    // order.
    static constexpr int widths[columnCount] = {48, 150, 180, 110, 110, 120, 48, 120, 150, 220};
    return widths[int(column)];
}

int FIAPPixorooImportPreviewState::idealColumnWidth(Column column)
{
    static constexpr int widths[columnCount] = {56, 190, 240, 130, 130, 150, 52, 140, 180, 300};
    return widths[int(column)];
}

int FIAPPixorooImportPreviewState::maximumLines(Column column)
{
    switch (column) {
    case Column::image:
    // Image and salon cells wrap to two lines, the issue note to three, and every other column to
    // one.
    case Column::salon: return 2;
    case Column::issueNote: return 3;
    default: return 1;
    }
}

QString FIAPPixorooImportPreviewState::footerNote()
{
    return QStringLiteral("Needs Review and Duplicate rows will not be imported. Closing this preview makes no "
                          "database changes.");
}

FIAPPixorooImportPreviewState::FIAPPixorooImportPreviewState(ImportAnalysisResult analysed)
    : m_analysed(std::move(analysed)), m_reviewed(m_analysed, m_resolution)
{
    // Counts how many analysed rows share each bulk label; for example, three rows with the same
    // label give a count of 3. Later decisions never change these counts.
    for (const ImportProposalRow &row : m_analysed.rows) {
        if (const auto label = Resolution::bulkEntryClassLabel(row))
            ++m_bulkLabelCounts[*label];
    }
}

void FIAPPixorooImportPreviewState::setResolution(const FIAPPixorooImportReviewResolution &resolution)
{
    // The changed rows are computed before the assignment, since the diff compares the old
    // resolution with the new one; an empty set, as when the same resolution is set again, skips
    // the update.
    const QSet<QUuid> changed = m_resolution.rowsChosenDifferently(resolution);
    m_resolution = resolution;
    if (!changed.isEmpty())
        m_reviewed.update(m_analysed, m_resolution, changed);
}

QString FIAPPixorooImportPreviewState::fileName() const
{
    return QFileInfo(m_analysed.workbookPath).fileName();
}

std::optional<QString> FIAPPixorooImportPreviewState::worksheetLine() const
{
    if (!m_analysed.worksheetName)
        return std::nullopt;
    return QStringLiteral("Worksheet: ") + *m_analysed.worksheetName;
}

ImportSummaryCounts FIAPPixorooImportPreviewState::summaryCounts() const
{
    return importSummaryCounts(m_reviewed.result().summary);
}

bool FIAPPixorooImportPreviewState::hasEntryClassPicker(qsizetype row) const
{
    // Taken from the analysed row, so the picker stays after the issue is resolved.
    return Resolution::hasEntryClassIssue(m_analysed.rows[row]);
}

bool FIAPPixorooImportPreviewState::hasResultPicker(qsizetype row) const
{
    return Resolution::hasResultIssue(m_analysed.rows[row]);
}

EntryClass FIAPPixorooImportPreviewState::entryClassSelection(qsizetype row) const
{
    return m_resolution.entryClassSelection(m_analysed.rows[row]);
}

EntryStatus FIAPPixorooImportPreviewState::resultSelection(qsizetype row) const
{
    return m_resolution.resultSelection(m_analysed.rows[row]);
}

int FIAPPixorooImportPreviewState::stateIndex(qsizetype row) const
{
    // The :: prefix calls the free stateIndex function, not this member.
    return ::stateIndex(m_reviewed.result().rows[row].state);
}

bool FIAPPixorooImportPreviewState::isIssueNotePrimary(qsizetype row) const
{
    return m_reviewed.result().rows[row].state == ImportMatchState::needsReview;
}

QString FIAPPixorooImportPreviewState::cellText(qsizetype row, Column column) const
{
    const ImportProposalRow &analysed = m_analysed.rows[row];
    const ImportProposalRow &reviewed = m_reviewed.result().rows[row];
    switch (column) {
    case Column::row: return QString::number(analysed.sourceRow->rowNumber);
    case Column::image: return analysed.displayImageTitle();
    case Column::salon: return analysed.displaySalonName();
    case Column::fiapReference: return analysed.displayFIAPReference();
    case Column::entryClass:
        // A picker cell shows the resolution's selection, even before any decision; other cells
        // show the reviewed parsed class, else its raw text.
        if (hasEntryClassPicker(row))
            return rawValue(entryClassSelection(row));
        if (!reviewed.entry)
            return QString();
        return reviewed.entry->entryClass ? rawValue(*reviewed.entry->entryClass) : reviewed.entry->rawEntryClass;
    case Column::result:
        if (hasResultPicker(row))
            return rawValue(resultSelection(row));
        return reviewed.entry && reviewed.entry->result ? rawValue(*reviewed.entry->result) : QString();
    // The type comes from the analysed entry, with "PI" when there is no entry proposal.
    case Column::type: return analysed.entry ? rawValue(analysed.entry->imageType) : QStringLiteral("PI");
    case Column::status: return rawValue(reviewed.state);
    case Column::review: return QString();
    case Column::issueNote: {
        const QString text = reviewed.issueText();
        // A reviewed row with no issue text shows "Resolved".
        return text.isEmpty() ? QStringLiteral("Resolved") : text;
    }
    }
    return {};
}

FIAPPixorooImportPreviewState::ReviewControls FIAPPixorooImportPreviewState::reviewControls(qsizetype row) const
{
    const ImportProposalRow &analysed = m_analysed.rows[row];
    ReviewControls controls;
    // Only rows the analysis marked Needs Review get controls; all others get a default
    // ReviewControls.
    if (analysed.state != ImportMatchState::needsReview)
        return controls;
    const bool imageIssue = Resolution::hasImageMatchIssue(analysed);
    const bool classIssue = Resolution::hasEntryClassIssue(analysed);
    if (imageIssue) {
        controls.hasImagePicker = true;
        // The placeholder carries a nullopt choice, so it is the one selected when the resolution
        // has no image choice; the loop keeps the last option whose choice matches.
        controls.imageOptions.append({QStringLiteral("Choose image"), std::nullopt});
        if (analysed.image && analysed.image->possibleMatchTitle)
            controls.imageOptions.append({QStringLiteral("Use existing image: ") + *analysed.image->possibleMatchTitle,
                                          FIAPPixorooImageReviewChoice::useExisting});
        controls.imageOptions.append({QStringLiteral("Keep as new image: ") + analysed.displayImageTitle(),
                                      FIAPPixorooImageReviewChoice::keepAsNew});
        const auto choice = m_resolution.imageChoice(analysed);
        for (qsizetype index = 0; index < controls.imageOptions.size(); ++index) {
            if (controls.imageOptions[index].choice == choice)
                controls.selectedImageOption = index;
        }
    }
    if (classIssue) {
        const auto label = Resolution::bulkEntryClassLabel(analysed);
        const qsizetype count = label ? m_bulkLabelCounts.value(*label) : 0;
        // The checkbox appears only when at least two analysed rows share the label; for example,
        // four "Colour" rows give "Apply to all 4 "Colour" rows".
        if (count >= 2) {
            controls.hasBulkCheckbox = true;
            controls.bulkTitle = QStringLiteral("Apply to all %1 \"%2\" rows").arg(count).arg(analysed.entry->rawEntryClass);
            controls.isBulkOn = m_resolution.isBulkEntryClassOn(analysed);
        }
    }
    // The manual-review text appears only when the row has none of the three pickable issues.
    controls.showsManualReviewText = !imageIssue && !classIssue && !Resolution::hasResultIssue(analysed);
    return controls;
}

void FIAPPixorooImportPreviewState::setEntryClass(qsizetype row, EntryClass entryClass)
{
    Resolution resolution = m_resolution;
    // The class setter receives all rows so bulk rules can reach them; setResult and
    // setImageChoice receive only this row.
    resolution.setEntryClass(entryClass, m_analysed.rows[row], m_analysed.rows);
    setResolution(resolution);
}

void FIAPPixorooImportPreviewState::setResult(qsizetype row, EntryStatus result)
{
    Resolution resolution = m_resolution;
    resolution.setResult(result, m_analysed.rows[row]);
    setResolution(resolution);
}

void FIAPPixorooImportPreviewState::setImageChoice(qsizetype row, std::optional<FIAPPixorooImageReviewChoice> choice)
{
    Resolution resolution = m_resolution;
    resolution.setImageChoice(choice, m_analysed.rows[row]);
    setResolution(resolution);
}

void FIAPPixorooImportPreviewState::setBulkEntryClass(qsizetype row, bool on)
{
    Resolution resolution = m_resolution;
    resolution.setBulkEntryClass(on, m_analysed.rows[row], m_analysed.rows);
    setResolution(resolution);
}
