/*
 * Derives the reviewed import result from the analysis and the review choices and keeps it current
 * as choices change. describe() reduces each row to a compact Line of interned proposal and match
 * numbers, state, class, type and readiness. review() applies the choices to Needs Review rows and
 * replaces the stored row only when a choice touches it. markAndCount() walks the lines in row
 * order, turns each ready row whose salon, image, class and type repeat an earlier ready row into
 * a duplicate, and recounts the summary. update() reviews only the given ids again and expects the
 * same analysis the constructor got.
 */
#include "import/FIAPPixorooImportReviewedResult.h"

#include "import/FIAPPixorooImportAnalysis.h"

// m_reviewed starts as the whole analysis, and its existingEntryKeySet is what every review checks
// stored duplicates against.
FIAPPixorooImportReviewedResult::FIAPPixorooImportReviewedResult(
    const ImportAnalysisResult &analysis, const FIAPPixorooImportReviewResolution &resolution)
    : m_reviewed(analysis)
{
    // Sized before the loop because describe() writes each line by index.
    m_lines.resize(analysis.rows.size());
    for (qsizetype line = 0; line < analysis.rows.size(); ++line)
        review(analysis, resolution, line, false);
    markAndCount();
}

void FIAPPixorooImportReviewedResult::update(const ImportAnalysisResult &analysis,
                                             const FIAPPixorooImportReviewResolution &resolution,
                                             const QSet<QUuid> &rowIDs)
{
    // The id-to-line index is built on the first update and reused; nothing here reorders rows, so
    // it stays valid.
    if (m_lineByID.isEmpty()) {
        m_lineByID.reserve(analysis.rows.size());
        for (qsizetype line = 0; line < analysis.rows.size(); ++line)
            m_lineByID.insert(analysis.rows.at(line).id, line);
    }
    bool changed = false;
    for (const QUuid &id : rowIDs) {
        const auto found = m_lineByID.constFind(id);
        // Ids that name no analysed row are skipped.
        if (found == m_lineByID.cend())
            continue;
        // Restore is true so the row is written even when its last choice was just removed, which
        // puts the analysed values back over the stale reviewed row.
        review(analysis, resolution, *found, true);
        changed = true;
    }
    // Marking runs over every line even for one changed row, because a row's duplicate mark
    // depends on every earlier ready row.
    if (changed)
        markAndCount();
}

void FIAPPixorooImportReviewedResult::review(const ImportAnalysisResult &analysis,
                                             const FIAPPixorooImportReviewResolution &resolution,
                                             qsizetype line, bool restore)
{
    const ImportProposalRow &analysed = analysis.rows.at(line);
    // Only a row in Needs Review with an entry takes choices; any other row stays as analysed, but
    // for the marking below.
    if (analysed.state != ImportMatchState::needsReview || !analysed.entry) {
        describe(line, analysed);
        return;
    }
    // Only stored entries are checked here; duplicates among the import's own rows are left to
    // markAndCount().
    ImportProposalRow reviewed = resolution.applied(analysed, m_reviewed.existingEntryKeySet);
    describe(line, reviewed);
    // Without a choice the reviewed row differs from the analysed one at most in its state and
    // duplicate flag, which the marking writes: the row stays shared with the analysis.
    const QUuid &id = analysed.id;
    if (restore || resolution.entryClassOverrides.contains(id) || resolution.resultOverrides.contains(id) ||
        resolution.imageChoices.contains(id))
        m_reviewed.rows[line] = std::move(reviewed);
}

// The line is reset first so a row that lost its salon, image or entry carries nothing from its
// previous description.
void FIAPPixorooImportReviewedResult::describe(qsizetype line, const ImportProposalRow &row)
{
    Line &described = m_lines[line];
    described = Line();
    if (row.salon) {
        // Proposal ids and matched ids are interned into separate tables, so the marking and
        // counting below work on small numbers.
        described.salonProposal = m_proposalIDs.of(row.salon->proposalID);
        if (row.salon->matchedSalonID)
            described.matchedSalon = m_matchedIDs.of(*row.salon->matchedSalonID);
        described.newSalon = row.salon->isNew;
    }
    if (row.image) {
        described.imageProposal = m_proposalIDs.of(row.image->proposalID);
        if (row.image->matchedImageID)
            described.matchedImage = m_matchedIDs.of(*row.image->matchedImageID);
        described.newImage = row.image->isNew;
    }
    described.state = row.state;
    if (row.entry) {
        described.duplicate = row.entry->isDuplicate;
        // A missing class is written as 0, but such a row is never ready, so it never enters a
        // duplicate key.
        described.entryClass = row.entry->entryClass ? quint8(*row.entry->entryClass) : 0;
        described.imageType = quint8(row.entry->imageType);
    }
    // A duplicate that no stored entry explains is the mark of an earlier marking: ready again
    // until marked anew.
    if (row.state == ImportMatchState::duplicateSkip && row.entry &&
        !FIAPPixorooImportReviewResolution::matchesExistingEntry(row, row.image, *row.entry,
                                                                 m_reviewed.existingEntryKeySet)) {
        described.duplicate = false;
        described.state =
            described.newSalon || described.newImage ? ImportMatchState::new_ : ImportMatchState::ready;
    }
    // A row is ready only in an importable state, with no issue, no duplicate mark and every part
    // present.
    described.ready = isImportableState(described.state) && row.issues.isEmpty() && row.entry &&
                      !described.duplicate && row.salon && row.image && row.entry->entryClass &&
                      row.entry->result;
}

void FIAPPixorooImportReviewedResult::markAndCount()
{
    // The salon each ready row's proposal becomes, decided in row order as the import does.
    FIAPPixorooNewSalonResolution salons;
    // Each salon proposal's key number is cached, -1 until first needed, so salonKey() runs once
    // per proposal.
    QList<qint32> salonKeyOfProposal(m_proposalIDs.texts.size(), -1);
    QSet<quint64> entries;
    entries.reserve(m_lines.size());
    QList<bool> matchedSalons(m_matchedIDs.texts.size(), false);
    QList<bool> matchedImages(m_matchedIDs.texts.size(), false);
    QList<bool> newSalons(m_proposalIDs.texts.size(), false);
    QList<bool> newImages(m_proposalIDs.texts.size(), false);
    // Marks a number as seen and raises the count only the first time, so a salon or image shared
    // by many rows counts once.
    const auto countOnce = [](QList<bool> &seen, qint32 number, qint64 &count) {
        if (!seen[number]) {
            seen[number] = true;
            ++count;
        }
    };

    ImportAnalysisSummary &summary = m_reviewed.summary;
    // The counts start again from zero; only rowsRead and rowsIgnored are kept.
    summary = ImportAnalysisSummary{summary.rowsRead, summary.rowsIgnored};
    m_readyRows = 0;
    // Row order matters: the first of two equal keys stays ready and each later one becomes a
    // duplicate.
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        const Line &described = m_lines.at(line);
        ImportMatchState state = described.state;
        bool duplicate = described.duplicate;
        if (described.ready) {
            qint32 &salonKey = salonKeyOfProposal[described.salonProposal];
            if (salonKey < 0)
                salonKey = m_proposalIDs.of(salons.salonKey(*m_reviewed.rows.at(line).salon));
            // The key text is "salon|image|class|type". Class and type texts hold no "|", nor does
            // an image text without one, so the numbers of the two texts stand for the key text;
            // an image text with a "|" is split at its last one instead, so that equal key texts
            // always give equal numbers.
            qint32 salon = salonKey;
            qint32 image = described.imageProposal;
            const QString imageText = m_proposalIDs.texts.at(image);
            if (const qsizetype bar = imageText.lastIndexOf(u'|'); bar >= 0) {
                salon = m_proposalIDs.of(m_proposalIDs.texts.at(salonKey) + u'|' + imageText.left(bar));
                image = m_proposalIDs.of(imageText.mid(bar + 1));
            }
            // Packs the numbers into one 64-bit key: type in bit 0, class in bits 1 to 5, image
            // from bit 6, salon from bit 34; e.g. salon 2, image 5, class 3, type 1 give
            // 34359738368 + 320 + 6 + 1 = 34359738695.
            const quint64 key = quint64(salon) << 34 | quint64(image) << 6 |
                                quint64(described.entryClass) << 1 | described.imageType;
            // A key seen before marks this row a duplicate skip; only its first occurrence counts
            // as a ready row.
            if (entries.contains(key)) {
                state = ImportMatchState::duplicateSkip;
                duplicate = true;
            } else {
                entries.insert(key);
                ++m_readyRows;
            }
        }

        const ImportProposalRow &current = m_reviewed.rows.at(line);
        // The stored row is written only when its state or duplicate flag changes, so an unchanged
        // row stays as it was.
        if (current.state != state || (current.entry && current.entry->isDuplicate != duplicate)) {
            ImportProposalRow &row = m_reviewed.rows[line];
            row.state = state;
            if (row.entry)
                row.entry->isDuplicate = duplicate;
        }

        // Matched and new salons and images are counted for every row with a proposal, ready or
        // not.
        if (described.salonProposal >= 0) {
            if (described.matchedSalon >= 0)
                countOnce(matchedSalons, described.matchedSalon, summary.existingSalonsMatched);
            if (described.newSalon)
                countOnce(newSalons, described.salonProposal, summary.proposedNewSalons);
        }
        if (described.imageProposal >= 0) {
            if (described.matchedImage >= 0)
                countOnce(matchedImages, described.matchedImage, summary.existingImagesMatched);
            if (described.newImage)
                countOnce(newImages, described.imageProposal, summary.proposedNewImages);
        }
        // The entry counts use the final state, so a row just marked duplicate counts as a
        // duplicate and not as a new entry.
        if (isImportableState(state))
            ++summary.proposedNewEntries;
        if (state == ImportMatchState::duplicateSkip || duplicate)
            ++summary.duplicateEntries;
        if (state == ImportMatchState::needsReview)
            ++summary.recordsNeedingReview;
    }
}
