/*
 * Counts an analysis summary from its proposal rows and hashes the entry identities used for the
 * duplicate test.
 */
#include "import/ImportAnalysisResult.h"

ImportAnalysisSummary ImportAnalysisSummary::counted(qint64 rowsRead, qint64 rowsIgnored,
                                                     const QList<ImportProposalRow> &rows)
{
    ImportAnalysisSummary summary;
    summary.rowsRead = rowsRead;
    summary.rowsIgnored = rowsIgnored;
    // Salons and images are counted once per id, so five rows matching one existing salon count as
    // one; new ones are counted by proposal id.
    QSet<QString> matchedSalons;
    QSet<QString> newSalons;
    QSet<QString> matchedImages;
    QSet<QString> newImages;
    for (const ImportProposalRow &row : rows) {
        if (row.salon) {
            if (row.salon->matchedSalonID)
                matchedSalons.insert(*row.salon->matchedSalonID);
            if (row.salon->isNew)
                newSalons.insert(row.salon->proposalID);
        }
        if (row.image) {
            if (row.image->matchedImageID)
                matchedImages.insert(*row.image->matchedImageID);
            if (row.image->isNew)
                newImages.insert(row.image->proposalID);
        }
        if (isImportableState(row.state))
            ++summary.proposedNewEntries;
        // A row whose entry is flagged duplicate is counted here whatever its state, so it can
        // also count among proposedNewEntries.
        if (row.state == ImportMatchState::duplicateSkip || (row.entry && row.entry->isDuplicate))
            ++summary.duplicateEntries;
        if (row.state == ImportMatchState::needsReview)
            ++summary.recordsNeedingReview;
    }
    summary.existingSalonsMatched = matchedSalons.size();
    summary.proposedNewSalons = newSalons.size();
    summary.existingImagesMatched = matchedImages.size();
    summary.proposedNewImages = newImages.size();
    return summary;
}

size_t qHash(const ImportEntryIdentity &identity, size_t seed)
{
    // All four fields are mixed with the seed, so a change in any of them changes the hash.
    return qHashMulti(seed, identity.imageID, identity.salonID, identity.entryClassValue, identity.imageTypeValue);
}
