/*
 * Keeps the review choices as override tables keyed by row id and derives reviewed rows from the
 * analysed ones on demand. applied() is the core: it puts a row's class, result and image choice
 * on a copy, drops the issues those choices settle, checks the duplicate again against the stored
 * entry keys and works out the state again. The bulk setters spread one class over every row
 * sharing a trimmed SectionName label. rowsChosenDifferently lets a caller review again only the
 * rows whose choices changed.
 */
#include "import/FIAPPixorooImportReviewResolution.h"

#include "import/FIAPPixorooImportReviewedResult.h"
#include "platform/TextServices.h"

// Builds a full reviewed result on every call, reviewing every row and marking and counting them
// all.
ImportAnalysisResult FIAPPixorooImportReviewResolution::apply(const ImportAnalysisResult &result) const
{
    return FIAPPixorooImportReviewedResult(result, *this).result();
}

namespace {

// Adds every key whose value differs between the two tables or that only one table holds; e.g. a =
// {r1: X, r2: Y} and b = {r1: X, r3: Y} add r2 and r3.
template <typename Value>
void addRowsChosenDifferently(const QHash<QUuid, Value> &a, const QHash<QUuid, Value> &b, QSet<QUuid> &rows)
{
    // Tables that still share their data hold the same pairs, so neither loop could find a row.
    if (a.isSharedWith(b))
        return;
    for (auto item = a.cbegin(); item != a.cend(); ++item) {
        const auto other = b.constFind(item.key());
        if (other == b.cend() || *other != item.value())
            rows.insert(item.key());
    }
    // Keys in both tables were settled by the first loop; this one only adds keys that a lacks.
    for (auto item = b.cbegin(); item != b.cend(); ++item) {
        if (!a.contains(item.key()))
            rows.insert(item.key());
    }
}

} // namespace

// Each table is compared on its own into one set, so a row whose class and result both differ
// still appears once.
QSet<QUuid>
FIAPPixorooImportReviewResolution::rowsChosenDifferently(const FIAPPixorooImportReviewResolution &other) const
{
    QSet<QUuid> rows;
    addRowsChosenDifferently(entryClassOverrides, other.entryClassOverrides, rows);
    addRowsChosenDifferently(resultOverrides, other.resultOverrides, rows);
    addRowsChosenDifferently(imageChoices, other.imageChoices, rows);
    return rows;
}

ImportProposalRow FIAPPixorooImportReviewResolution::applied(const ImportProposalRow &row,
                                                             const QSet<ImportEntryIdentity> &existingEntryKeys) const
{
    if (row.state != ImportMatchState::needsReview || !row.entry)
        return row;

    const auto classOverride = entryClassOverrides.constFind(row.id);
    const auto resultOverride = resultOverrides.constFind(row.id);
    const bool hasClassOverride = classOverride != entryClassOverrides.constEnd();
    const bool hasResultOverride = resultOverride != resultOverrides.constEnd();
    const bool hasImageChoice = imageChoices.contains(row.id);

    // The copy starts with the analysed values; only the overrides the row has replace them, so a
    // row with a class override but no result override keeps its analysed result.
    ImportProposalRow reviewed = row;
    ImportEntryProposal &entry = *reviewed.entry;
    if (hasClassOverride)
        entry.entryClass = *classOverride;
    if (hasResultOverride)
        entry.result = *resultOverride;
    // The image is always replaced by its reviewed form, which for a useExisting choice carries
    // the stored image's id, so the duplicate check below sees that id.
    reviewed.image = reviewedImage(row);
    // Issues are rebuilt from the analysed row and kept unless this row has a choice of the same
    // kind; e.g. class and result issues with only a class override keep the result issue, and the
    // row stays in Needs Review.
    reviewed.issues.clear();
    for (const ImportValidationIssue &issue : row.issues) {
        const bool settled = (issue.kind == ImportIssueKind::entryClass && hasClassOverride)
                             || (issue.kind == ImportIssueKind::result && hasResultOverride)
                             || (issue.kind == ImportIssueKind::imageMatch && hasImageChoice);
        if (!settled)
            reviewed.issues.append(issue);
    }
    // Checked again after the overrides, because a changed class or a chosen stored image can make
    // the row's key equal a stored entry's key or stop it doing so.
    entry.isDuplicate = matchesExistingEntry(row, reviewed.image, entry, existingEntryKeys);

    // Read through a const view, so that reading leaves the proposals shared.
    const ImportProposalRow &proposals = reviewed;
    // The order decides: a duplicate wins over any open issue, then any remaining issue or missing
    // part keeps Needs Review, then a new salon or image gives New, else Ready.
    if (entry.isDuplicate)
        reviewed.state = ImportMatchState::duplicateSkip;
    else if (!reviewed.issues.isEmpty() || !proposals.salon || !proposals.image || !entry.entryClass ||
             !entry.result)
        reviewed.state = ImportMatchState::needsReview;
    else if (proposals.salon->isNew || proposals.image->isNew)
        reviewed.state = ImportMatchState::new_;
    else
        reviewed.state = ImportMatchState::ready;
    return reviewed;
}

bool FIAPPixorooImportReviewResolution::hasEntryClassIssue(const ImportProposalRow &row)
{
    return row.hasIssueOfKind(ImportIssueKind::entryClass);
}

bool FIAPPixorooImportReviewResolution::hasResultIssue(const ImportProposalRow &row)
{
    return row.hasIssueOfKind(ImportIssueKind::result);
}

bool FIAPPixorooImportReviewResolution::hasImageMatchIssue(const ImportProposalRow &row)
{
    return row.hasIssueOfKind(ImportIssueKind::imageMatch);
}

// Rows without an entry-class issue get no label, so bulk changes never reach a row whose class
// was read without trouble.
std::optional<QString> FIAPPixorooImportReviewResolution::bulkEntryClassLabel(const ImportProposalRow &row)
{
    if (!row.entry || !hasEntryClassIssue(row))
        return std::nullopt;
    // Trimmed so that labels differing only in what the trim removes group together.
    const QString label = TextServices::trimmed(row.entry->rawEntryClass);
    if (label.isEmpty())
        return std::nullopt;
    return label;
}

// The row's own label matches itself, so any labelled row counts at least 1; e.g. three issue rows
// labelled Colour and one Mono give 3 for a Colour row.
qsizetype FIAPPixorooImportReviewResolution::bulkEntryClassRowCount(const ImportProposalRow &row,
                                                                    const QList<ImportProposalRow> &rows)
{
    const auto label = bulkEntryClassLabel(row);
    if (!label)
        return 0;
    qsizetype count = 0;
    for (const ImportProposalRow &other : rows) {
        if (bulkEntryClassLabel(other) == label)
            ++count;
    }
    return count;
}

// Overwrites any earlier override of the matching rows; rows with no label never compare equal to
// a label and are left alone.
void FIAPPixorooImportReviewResolution::applyEntryClass(EntryClass entryClass, const QString &label,
                                                        const QList<ImportProposalRow> &rows)
{
    for (const ImportProposalRow &row : rows) {
        if (bulkEntryClassLabel(row) == label)
            entryClassOverrides.insert(row.id, entryClass);
    }
}

// Turning the box off keeps the overrides already spread; it only stops later setEntryClass calls
// from spreading.
void FIAPPixorooImportReviewResolution::setBulkEntryClass(bool on, const ImportProposalRow &row,
                                                          const QList<ImportProposalRow> &rows)
{
    const auto label = bulkEntryClassLabel(row);
    if (!label)
        return;
    if (!on) {
        bulkEntryClassLabels.remove(*label);
        return;
    }
    bulkEntryClassLabels.insert(*label);
    // The class spread follows the same order as entryClassSelection, so turning bulk on leaves
    // the row's own picker unchanged. Reading row.entry is sound because a label exists only for a
    // row with an entry.
    EntryClass spread = EntryClass::openColour;
    if (const auto found = entryClassOverrides.constFind(row.id); found != entryClassOverrides.constEnd())
        spread = *found;
    else if (row.entry->entryClass)
        spread = *row.entry->entryClass;
    applyEntryClass(spread, *label, rows);
}

bool FIAPPixorooImportReviewResolution::isBulkEntryClassOn(const ImportProposalRow &row) const
{
    const auto label = bulkEntryClassLabel(row);
    return label && bulkEntryClassLabels.contains(*label);
}

// The fallbacks serve the picker only: applied() leaves a missing analysed class missing unless an
// override is stored, so the row stays in Needs Review until the user picks.
EntryClass FIAPPixorooImportReviewResolution::entryClassSelection(const ImportProposalRow &row) const
{
    if (const auto found = entryClassOverrides.constFind(row.id); found != entryClassOverrides.constEnd())
        return *found;
    if (row.entry && row.entry->entryClass)
        return *row.entry->entryClass;
    return EntryClass::openColour;
}

// As with the class, Acceptance is only shown; a row without a result takes none until setResult
// stores one.
EntryStatus FIAPPixorooImportReviewResolution::resultSelection(const ImportProposalRow &row) const
{
    if (const auto found = resultOverrides.constFind(row.id); found != resultOverrides.constEnd())
        return *found;
    if (row.entry && row.entry->result)
        return *row.entry->result;
    return EntryStatus::acceptance;
}

// The row's own override is stored first, so the row keeps the class even when its label is blank
// or its bulk box is off.
void FIAPPixorooImportReviewResolution::setEntryClass(EntryClass entryClass, const ImportProposalRow &row,
                                                      const QList<ImportProposalRow> &rows)
{
    entryClassOverrides.insert(row.id, entryClass);
    const auto label = bulkEntryClassLabel(row);
    if (label && bulkEntryClassLabels.contains(*label))
        applyEntryClass(entryClass, *label, rows);
}

void FIAPPixorooImportReviewResolution::setResult(EntryStatus result, const ImportProposalRow &row)
{
    resultOverrides.insert(row.id, result);
}

std::optional<FIAPPixorooImageReviewChoice> FIAPPixorooImportReviewResolution::imageChoice(
    const ImportProposalRow &row) const
{
    const auto found = imageChoices.constFind(row.id);
    if (found == imageChoices.constEnd())
        return std::nullopt;
    return *found;
}

void FIAPPixorooImportReviewResolution::setImageChoice(std::optional<FIAPPixorooImageReviewChoice> choice,
                                                       const ImportProposalRow &row)
{
    if (choice)
        imageChoices.insert(row.id, *choice);
    else
        imageChoices.remove(row.id);
}

// The image becomes the proposed stored match only when the row has an image-match issue with both
// a possible id and title and the choice is useExisting. No choice, keepAsNew or an incomplete
// match keeps the analysed proposal.
SharedOptional<ImportImageProposal>
FIAPPixorooImportReviewResolution::reviewedImage(const ImportProposalRow &row) const
{
    if (!row.image)
        return std::nullopt;
    if (!hasImageMatchIssue(row) || !row.image->possibleMatchID || !row.image->possibleMatchTitle)
        return row.image;
    if (imageChoice(row) != FIAPPixorooImageReviewChoice::useExisting)
        return row.image;
    ImportImageProposal image = *row.image;
    // The proposal id comes from the stored image id, so rows that chose the same stored image
    // share one proposal id; e.g. match id X gives existing-image:X.
    image.proposalID = QStringLiteral("existing-image:") + *image.possibleMatchID;
    image.matchedImageID = image.possibleMatchID;
    image.matchedImageTitle = image.possibleMatchTitle;
    image.isNew = false;
    return image;
}

// False whenever the salon or image has no stored match or the class is missing, since an entry
// can only already exist for a stored salon and image.
bool FIAPPixorooImportReviewResolution::matchesExistingEntry(
    const ImportProposalRow &row, const SharedOptional<ImportImageProposal> &image,
    const ImportEntryProposal &entry, const QSet<ImportEntryIdentity> &existingEntryKeys)
{
    if (!image || !image->matchedImageID || !row.salon || !row.salon->matchedSalonID || !entry.entryClass)
        return false;
    // The key holds the class's raw value and Pr for a print or PI for any other type, so a hit
    // needs existingEntryKeys to hold the same texts.
    return existingEntryKeys.contains({*image->matchedImageID, *row.salon->matchedSalonID, rawValue(*entry.entryClass),
                                       entry.imageType == ImageType::print ? QStringLiteral("Pr")
                                                                            : QStringLiteral("PI")});
}

// Counts again from the given rows; only rowsRead and rowsIgnored come from the old summary, since
// review changes neither.
ImportAnalysisSummary FIAPPixorooImportReviewResolution::recountedSummary(const ImportAnalysisSummary &summary,
                                                                          const QList<ImportProposalRow> &rows)
{
    return ImportAnalysisSummary::counted(summary.rowsRead, summary.rowsIgnored, rows);
}
