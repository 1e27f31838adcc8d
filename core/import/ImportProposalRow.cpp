/*
 * Derives what an analysed row displays from its proposals, falling back to the raw workbook cells
 * when a proposal is absent, and decides whether a row is ready to import.
 */
#include "import/ImportProposalRow.h"

QString ImportProposalRow::displayImageTitle() const
{
    // A matched image's stored title wins; an unmatched or new image shows its trimmed workbook
    // title.
    if (image)
        return image->matchedImageTitle.value_or(image->sourceTitle);
    return sourceRow->value(PixorooHeading::imageName);
}

QString ImportProposalRow::displaySalonName() const
{
    if (salon)
        return salon->matchedSalonName.value_or(salon->sourceName);
    return sourceRow->value(PixorooHeading::salonName);
}

QString ImportProposalRow::displayFIAPReference() const
{
    if (salon)
        return salon->sourceFIAPReference;
    return sourceRow->value(PixorooHeading::patronage);
}

QString ImportProposalRow::issueText() const
{
    QStringList messages;
    messages.reserve(issues.size());
    for (const ImportValidationIssue &issue : issues)
        messages.append(issue.message);
    return messages.join(QStringLiteral("; "));
}

bool ImportProposalRow::hasIssueOfKind(ImportIssueKind kind) const
{
    for (const ImportValidationIssue &issue : issues) {
        if (issue.kind == kind)
            return true;
    }
    return false;
}

namespace FIAPPixorooImport {

bool isReadyRow(const ImportProposalRow &row)
{
    // Every condition must hold: a Matched row with one issue left, or an entry lacking a class or
    // a result, is not ready.
    return isImportableState(row.state) && row.issues.isEmpty() && row.entry && !row.entry->isDuplicate && row.salon
           && row.image && row.entry->entryClass && row.entry->result;
}

} // namespace FIAPPixorooImport
