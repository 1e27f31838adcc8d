/*
 * Checks how a CSVImportReviewResolution turns an analysis into an effective result; it holds
 * per-row decisions keyed by row id, plus salon, conflict and bulk-mapping choices. Each test
 * stores records in a MemoryRecords, analyses a text built by file, records decisions and compares
 * effectiveResult with the expected proposals, issues, states and summary counts. Later tests
 * check that a CSVImportEffectiveResult matches one derived afresh when it is updated with only
 * the rows that rowsDecidedDifferently reports. That needs the old resolution to be compared with
 * the new one before it is replaced. The last test checks how that set of rows is found.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CSVImportTestSupport.h"
#include "import/CSVImportCommit.h"
#include "import/CSVImportReviewResolution.h"

namespace {

// Fields of each record follow this column order; most records here stop after Entry Class and
// give no later fields.
const QString heading = QStringLiteral(
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,FIAP Reference\n");

// Puts the records after the heading, one per line; the heading's own newline separates it from
// the first record, and no newline follows the last.
QString file(const QStringList &records)
{
    return heading + records.join(u'\n');
}

} // namespace

TEST(CSVImportReviewResolution, AnEmptyResolutionGivesTheAnalysis)
{
    MemoryRecords store;
    store.addSalon(QStringLiteral("s"), QStringLiteral("Stored"));
    // The rows give a stored salon match, a row repeated exactly, and a row with a blank title,
    // the country Atlantis and the class Bad, so the identity is checked across several states.
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("A,Stored,,,Nature"),
        QStringLiteral("A,Stored,,,Nature"),
        QStringLiteral(",New,,Atlantis,Bad"),
    }));
    // A default resolution holds no decisions, so each row and the summary must come back as
    // analysed.
    const CSVImportAnalysisResult effective = CSVImportReviewResolution().effectiveResult(analysed);
    ASSERT_EQ(effective.rows.size(), analysed.rows.size());
    for (qsizetype index = 0; index < analysed.rows.size(); ++index) {
        EXPECT_EQ(effective.rows[index].id, analysed.rows[index].id);
        EXPECT_EQ(effective.rows[index].salon, analysed.rows[index].salon);
        EXPECT_EQ(effective.rows[index].image, analysed.rows[index].image);
        EXPECT_EQ(effective.rows[index].entry, analysed.rows[index].entry);
        EXPECT_EQ(effective.rows[index].issues, analysed.rows[index].issues);
        EXPECT_EQ(effective.rows[index].state, analysed.rows[index].state);
    }
    EXPECT_EQ(effective.summary, analysed.summary);
}

TEST(CSVImportReviewResolution, DecisionsSettleTheIssuesOfTheirKindOnly)
{
    const MemoryRecords store;
    // Row 0 has the score 12x, row 1 a PSA Path of Country X and row 2 blank trailing fields; only
    // rows 0 and 1 get decisions.
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("Mist,Salon,,,Nature,,,12x"),
        QStringLiteral("Dawn,Salon,,,Nature,,,,Country X"),
        QStringLiteral("Fog,Salon,,,Nature,,,,,"),
    }));
    const CSVImportRow &scoreRow = analysed.rows[0];
    const CSVImportRow &pathRow = analysed.rows[1];

    CSVImportReviewResolution resolution;
    // A null score override clears the score and still settles the score issue, so the row becomes
    // newRecord with no score.
    resolution.scoreOverrides.insert(scoreRow.id, std::nullopt);
    // A country decision does not settle a PSA Path issue whose text mentions a country.
    resolution.countryOverrides.insert(pathRow.id, Country(QStringLiteral("France")));
    CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
    EXPECT_EQ(effective.rows[0].state, CSVImportState::newRecord);
    EXPECT_FALSE(effective.rows[0].entry->score);
    EXPECT_EQ(effective.rows[1].state, CSVImportState::needsReview);
    EXPECT_EQ(effective.rows[1].issueSummary(), QStringLiteral("PSA Path not recognised: Country X"));

    // The path decision settles the PSA Path issue left on row 1, and the country decision made
    // earlier still applies to its salon.
    resolution.psaPathOverrides.insert(pathRow.id, PSAStarPath::nature);
    // A second insert for the same row replaces the first, so the cleared score becomes 7.
    resolution.scoreOverrides.insert(scoreRow.id, 7);
    effective = resolution.effectiveResult(analysed);
    EXPECT_EQ(effective.rows[1].state, CSVImportState::newRecord);
    EXPECT_EQ(effective.rows[1].entry->psaStarPath, PSAStarPath::nature);
    EXPECT_EQ(effective.rows[0].entry->score, 7);
    // The country chosen for the row makes its own salon, keyed by name.
    EXPECT_EQ(effective.rows[1].salon->country, Country(QStringLiteral("France")));
    EXPECT_EQ(effective.summary.proposedNewSalons, 1);
}

TEST(CSVImportReviewResolution, ImageTitleOverridesMatchStoredImagesAndKeepTheTypedCase)
{
    MemoryRecords store;
    store.addImage(QStringLiteral("dawn"), QStringLiteral("DAWN Light"));
    // Every row has a blank title and so starts with a title issue; row 1's class Mono also raises
    // an issue that a title cannot settle.
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral(",Salon,,,Nature"),
        QStringLiteral(",Salon,,,Mono"),
        QStringLiteral(",Salon,,,Scapes"),
    }));
    CSVImportReviewResolution resolution;
    // The override is trimmed and compared without case to the stored title DAWN Light, so the row
    // matches image dawn yet keeps the typed lower case as its source title.
    resolution.imageTitleOverrides.insert(analysed.rows[0].id, QStringLiteral("  dawn light "));
    // A title of spaces only leaves the analysed image proposal in place, although the row loses
    // its title issue.
    resolution.imageTitleOverrides.insert(analysed.rows[1].id, QStringLiteral("   "));
    // No stored image has this title, so a new image is proposed, keyed by the trimmed lower-cased
    // title, while the source title keeps the typed case.
    resolution.imageTitleOverrides.insert(analysed.rows[2].id, QStringLiteral(" Brand New "));
    const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);

    const CSVImageProposal &matched = *effective.rows[0].image;
    EXPECT_EQ(matched.proposalID, QStringLiteral("existing-image:dawn"));
    EXPECT_EQ(matched.sourceTitle, QStringLiteral("dawn light"));
    EXPECT_EQ(matched.matchedImageTitle, QStringLiteral("DAWN Light"));
    EXPECT_EQ(effective.rows[0].state, CSVImportState::newRecord);

    EXPECT_EQ(effective.rows[1].image, analysed.rows[1].image);
    EXPECT_TRUE(effective.rows[1].issues.size() == 1) << "the title issue is settled, the class issue stays";
    EXPECT_EQ(effective.rows[1].state, CSVImportState::needsReview);

    EXPECT_EQ(effective.rows[2].image->proposalID, QStringLiteral("new-image:brand new"));
    EXPECT_EQ(effective.rows[2].image->sourceTitle, QStringLiteral("Brand New"));
}

TEST(CSVImportReviewResolution, SalonDecisions)
{
    MemoryRecords store;
    // Stored salons: ref carries FIAP reference F1 and so FIAP patronage, two salons share the
    // name Twin and differ only by closing date, and Only One has a unique name.
    store.addSalon(QStringLiteral("ref"), QStringLiteral("Referenced"), {}, QStringLiteral("F1"));
    store.addSalon(QStringLiteral("twin-1"), QStringLiteral("Twin"), local(2025, 1, 1, 12));
    store.addSalon(QStringLiteral("twin-2"), QStringLiteral("Twin"), local(2026, 1, 1, 12));
    store.addSalon(QStringLiteral("only"), QStringLiteral("Only One"));
    // Rows 0 to 2 reach ref through F1, row 3 names no stored salon, rows 4 and 5 are ambiguous
    // between the Twins, and rows 6 and 7 name Referenced with the conflicting reference F2.
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("A,Whatever,,,Nature,,,,,F1"),
        QStringLiteral("B,Whatever,,,Nature,,,,,F1"),
        QStringLiteral("C,Whatever,,,Nature,,,,,F1"),
        QStringLiteral("D,Bristol International,,,Nature"),
        QStringLiteral("E,Twin,,,Nature"),
        QStringLiteral("F,Twin,,,Nature"),
        QStringLiteral("G,Referenced,,,Nature,,,,,F2"),
        QStringLiteral("H,Referenced,,,Nature,,,,,F2"),
    }));
    const QList<CSVImportRow> &rows = analysed.rows;
    CSVImportReviewResolution resolution;
    // Clearing the country detaches row 0 from the reference match: it proposes a new salon keyed
    // by its lower-cased name and no-date.
    resolution.countryOverrides.insert(rows[0].id, std::nullopt);
    // A closing date on row 1 puts that date's day key into its new salon's key in place of
    // no-date.
    resolution.closingDateOverrides.insert(rows[1].id, local(2026, 5, 2, 12));
    resolution.closingDateOverrides.insert(rows[2].id, local(2026, 5, 2, 12));
    // The name override takes the row to the stored salon of that name despite its date; the
    // trimmed typed name becomes the source name.
    resolution.salonNameOverrides.insert(rows[2].id, QStringLiteral(" only one "));
    // Renaming to Twin meets both stored Twins, and two matches give a new salon rather than a
    // pick.
    resolution.salonNameOverrides.insert(rows[3].id, QStringLiteral("Twin"));
    resolution.salonChoices.insert(rows[4].id, CSVSalonChoice::keepAsNew());
    // Candidates follow store order here, so index 1 is twin-2, the later one added.
    resolution.salonChoices.insert(rows[5].id, CSVSalonChoice::useExisting(rows[5].salon->candidateSalons[1]));
    // useExisting keeps the conflicting row on its matched salon ref and makes it newRecord, while
    // treatAsNew proposes a new salon carrying the row's own reference F2.
    resolution.conflictChoices.insert(rows[6].id, CSVPatronageConflictChoice::useExisting);
    resolution.conflictChoices.insert(rows[7].id, CSVPatronageConflictChoice::treatAsNew);
    const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
    const auto salon = [&](int index) { return *effective.rows[index].salon; };

    EXPECT_EQ(salon(0).proposalID, QStringLiteral("new-salon-name:whatever|no-date"));
    EXPECT_TRUE(salon(0).isNew);
    EXPECT_EQ(salon(1).proposalID, QStringLiteral("new-salon-name:whatever|") + csvDateKey(local(2026, 5, 2)));
    EXPECT_EQ(salon(2).matchedSalonID, QStringLiteral("only"));
    EXPECT_EQ(salon(2).sourceName, QStringLiteral("only one"));
    EXPECT_EQ(salon(3).proposalID, QStringLiteral("new-salon-name:twin|no-date")) << "two matches make a new salon";
    EXPECT_EQ(salon(4).proposalID, QStringLiteral("new-salon-name:twin|no-date"));
    EXPECT_TRUE(effective.rows[4].issues.isEmpty());
    EXPECT_EQ(salon(5).matchedSalonID, QStringLiteral("twin-2"));
    EXPECT_EQ(salon(5).matchedSalonName, QStringLiteral("Twin"));
    EXPECT_EQ(effective.rows[5].state, CSVImportState::newRecord);
    EXPECT_EQ(salon(6).matchedSalonID, QStringLiteral("ref"));
    EXPECT_EQ(effective.rows[6].state, CSVImportState::newRecord);
    EXPECT_TRUE(salon(7).isNew);
    EXPECT_EQ(salon(7).fiapReference, QStringLiteral("F2"));
    // Rows 3 and 4 now propose the same salon, image letters apart: D and E differ, so no duplicate.
    EXPECT_EQ(effective.rows[3].state, CSVImportState::newRecord);
}

TEST(CSVImportReviewResolution, AChosenSalonSettlesAmbiguityButNotAConflict)
{
    MemoryRecords store;
    // Two stored salons share both the name Twin and reference F1, so row 0 is ambiguous;
    // Conflicted's F9 differs from row 1's F8, so row 1 has a conflict issue.
    store.addSalon(QStringLiteral("a"), QStringLiteral("Twin"), {}, QStringLiteral("F1"));
    store.addSalon(QStringLiteral("b"), QStringLiteral("Twin"), {}, QStringLiteral("F1"));
    store.addSalon(QStringLiteral("c"), QStringLiteral("Conflicted"), {}, QStringLiteral("F9"));
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("A,Twin,,,Nature,,,,,F1"),
        QStringLiteral("B,Conflicted,,,Nature,,,,,F8"),
    }));
    CSVImportReviewResolution resolution;
    resolution.salonChoices.insert(analysed.rows[0].id, CSVSalonChoice::useExisting(analysed.rows[0].salon->candidateSalons[0]));
    // Keeping the conflicting row as new leaves its conflict issue: a salon choice does not settle
    // it.
    resolution.salonChoices.insert(analysed.rows[1].id, CSVSalonChoice::keepAsNew());
    const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
    EXPECT_TRUE(effective.rows[0].issues.isEmpty());
    EXPECT_EQ(effective.rows[1].issueSummary(), QStringLiteral("FIAP reference conflicts with matched salon"));
}

TEST(CSVImportReviewResolution, DuplicatesAreWorkedOutAgainFromTheEffectiveRows)
{
    MemoryRecords store;
    // The stored entry for Dawn at Stored in Nature, image type PI, makes the first row a
    // duplicate of a stored entry.
    SalonModel *salon = store.addSalon(QStringLiteral("s"), QStringLiteral("Stored"));
    ImageModel *image = store.addImage(QStringLiteral("i"), QStringLiteral("Dawn"));
    store.addEntry(salon, image, QStringLiteral("Nature"), QStringLiteral("PI"));
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("Dawn,Stored,,,Nature"),
        QStringLiteral("Mist,New,,,Nature"),
        QStringLiteral("Mist,New,,,Bad"),
    }));
    EXPECT_EQ(analysed.rows[0].state, CSVImportState::duplicateSkip);
    CSVImportReviewResolution resolution;
    // Moving row 0 to Scapes takes it off the stored entry, so it becomes ready instead of a
    // duplicate.
    resolution.entryClassOverrides.insert(analysed.rows[0].id, EntryClass::scapes);
    // Row 2's class Bad set to Nature makes it repeat row 1's entry; with no bulk mapping only row
    // 2 gets the decision.
    resolution.setEntryClass(EntryClass::nature, analysed.rows[2], analysed.rows);
    const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
    EXPECT_EQ(effective.rows[0].state, CSVImportState::ready);
    EXPECT_EQ(effective.rows[1].state, CSVImportState::newRecord);
    // Duplicates are worked out from the effective rows, and of two equal rows the later one is
    // skipped.
    EXPECT_EQ(effective.rows[2].state, CSVImportState::duplicateSkip);
    EXPECT_EQ(effective.summary.duplicateEntries, 1);
    // Rows 0 and 1 are the two proposed entries, and row 2 is the single duplicate.
    EXPECT_EQ(effective.summary.proposedNewEntries, 2);
    EXPECT_EQ(effective.summary.recordsNeedingReview, 0);
}

TEST(CSVImportReviewResolution, BulkMappingsCopyAChoiceToNeedsReviewRowsWithTheSameText)
{
    const MemoryRecords store;
    // Rows 0 to 2 carry the status text Acc, row 2 with surrounding spaces; row 3 repeats row 2
    // and so is a duplicate, and row 4 gives no status.
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("A,S,,,Nature,,Acc"),
        QStringLiteral("B,S,,,Nature,,Acc"),
        QStringLiteral("C,S,,Atlantis,Nature,, Acc "),
        QStringLiteral("C,S,,Atlantis,Nature,,Acc"),
        QStringLiteral("D,S,,,Nature"),
    }));
    const QList<CSVImportRow> &rows = analysed.rows;
    ASSERT_EQ(rows[3].state, CSVImportState::duplicateSkip);
    // Counts the rows still under review whose status text trims to the same value: rows 0, 1 and
    // 2, not the duplicate row 3. Row 4's status and row 0's entry class have nothing unresolved,
    // so both give 0.
    EXPECT_EQ(CSVImportReviewResolution::unresolvedRowCount(CSVBulkMappingKind::status, rows[0], rows), 3);
    EXPECT_EQ(CSVImportReviewResolution::unresolvedRowCount(CSVBulkMappingKind::status, rows[4], rows), 0);
    EXPECT_EQ(CSVImportReviewResolution::unresolvedRowCount(CSVBulkMappingKind::entryClass, rows[0], rows), 0);

    CSVImportReviewResolution resolution;
    const CSVBulkMappingKey key{CSVBulkMappingKind::status, QStringLiteral("Acc")};
    resolution.bulkMappings.insert(key);
    // Applying a mapping copies an existing status decision, and row 0 has none yet.
    resolution.applyBulkMapping(CSVBulkMappingKind::status, key.rawValue, rows[0], rows);
    EXPECT_TRUE(resolution.statusOverrides.isEmpty()) << "nothing is copied before a status is chosen";

    // With the mapping in place, choosing a status for row 0 also writes it for the other
    // needsReview rows with the same text.
    resolution.setStatus(EntryStatus::acceptance, rows[0], rows);
    EXPECT_EQ(resolution.statusOverrides.value(rows[1].id), EntryStatus::acceptance);
    EXPECT_EQ(resolution.statusOverrides.value(rows[2].id), EntryStatus::acceptance);
    EXPECT_FALSE(resolution.statusOverrides.contains(rows[3].id)) << "a row in another state is left alone";

    resolution.bulkMappings.remove(key);
    // Without the mapping the choice touches only row 0, and decisions already copied to other
    // rows stay.
    resolution.setStatus(EntryStatus::rejected, rows[0], rows);
    EXPECT_EQ(resolution.statusOverrides.value(rows[0].id), EntryStatus::rejected);
    EXPECT_EQ(resolution.statusOverrides.value(rows[1].id), EntryStatus::acceptance);

    // No entry class mapping exists, so only row 1 receives a decision.
    resolution.setEntryClass(EntryClass::scapes, rows[1], rows);
    EXPECT_EQ(resolution.entryClassOverrides.size(), 1);
}

TEST(CSVImportReviewResolution, RowsSetToOneDayProposeOneSalon)
{
    const MemoryRecords store;
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("A,Day Salon,bad,,Nature"),
        QStringLiteral("B,Day Salon,2026-03-01,,Nature"),
    }));
    CSVImportReviewResolution resolution;
    // The day set for the unreadable date equals row 1's parsed date, so both rows share one salon
    // proposal.
    resolution.closingDateOverrides.insert(analysed.rows[0].id, csvClosingDateOfDay(QDate(2026, 3, 1)));
    const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
    EXPECT_EQ(effective.rows[0].salon->proposalID, effective.rows[1].salon->proposalID);
    EXPECT_EQ(effective.summary.proposedNewSalons, 1);
}

// A result kept up to date choice by choice equals the result derived afresh from the same
// decisions, in every row, in the counts and in whether a row can be imported, whichever rows
// the choices move into or out of a shared entry.
TEST(CSVImportReviewResolution, AnUpdatedEffectiveResultEqualsOneDerivedAfresh)
{
    MemoryRecords store;
    SalonModel *stored = store.addSalon(QStringLiteral("s"), QStringLiteral("Stored"));
    store.addSalon(QStringLiteral("twin-1"), QStringLiteral("Twin"), local(2025, 1, 1, 12));
    store.addSalon(QStringLiteral("twin-2"), QStringLiteral("Twin"), local(2026, 1, 1, 12));
    ImageModel *dawn = store.addImage(QStringLiteral("i"), QStringLiteral("Dawn"));
    store.addEntry(stored, dawn, QStringLiteral("Nature"), QStringLiteral("PI"));
    // Row 0 repeats a stored entry, rows 1, 3 and 10 share one entry, row 2 has a bad class, row 4
    // an ambiguous salon, row 5 no title, row 6 a bad date, rows 7 and 8 the status Acc, and row 9
    // a stored salon and image in another class.
    const CSVImportAnalysisResult analysed = store.analyse(file({
        QStringLiteral("Dawn,Stored,,,Nature"),
        QStringLiteral("Mist,New,,,Nature"),
        QStringLiteral("Mist,New,,,Bad"),
        QStringLiteral("Mist,New,,,Nature"),
        QStringLiteral("Fog,Twin,,,Nature"),
        QStringLiteral(",New,,,Nature"),
        QStringLiteral("Mist,New,bad,,Nature"),
        QStringLiteral("Rain,New,,Atlantis,Nature,,Acc"),
        QStringLiteral("Rain,New,,,Nature,,Acc"),
        QStringLiteral("Dawn,Stored,,,Mono"),
        QStringLiteral("Mist,New,,,Nature"),
    }));
    const QList<CSVImportRow> &rows = analysed.rows;
    using Step = std::function<void(CSVImportReviewResolution &)>;
    const QList<std::pair<const char *, Step>> steps{
        {"a class joins a row to an earlier row's entry",
         [&](auto &r) { r.setEntryClass(EntryClass::nature, rows[2], rows); }},
        {"the first row of an entry leaves it",
         [&](auto &r) { r.imageTitleOverrides.insert(rows[1].id, QStringLiteral("Haze")); }},
        {"and comes back before the others", [&](auto &r) { r.imageTitleOverrides.insert(rows[1].id, QStringLiteral("Mist")); }},
        {"a stored entry's row becomes new", [&](auto &r) { r.entryClassOverrides.insert(rows[0].id, EntryClass::scapes); }},
        {"an ambiguous salon chosen",
         [&](auto &r) { r.salonChoices.insert(rows[4].id, CSVSalonChoice::useExisting(rows[4].salon->candidateSalons[0])); }},
        {"and kept as new", [&](auto &r) { r.salonChoices.insert(rows[4].id, CSVSalonChoice::keepAsNew()); }},
        {"a title given joins an entry late", [&](auto &r) { r.imageTitleOverrides.insert(rows[5].id, QStringLiteral("mist")); }},
        {"a class decision removed", [&](auto &r) { r.entryClassOverrides.remove(rows[2].id); }},
        {"two rows settled into one entry",
         [&](auto &r) {
             r.countryOverrides.insert(rows[7].id, std::nullopt);
             r.statusOverrides.insert(rows[7].id, EntryStatus::acceptance);
             r.statusOverrides.insert(rows[8].id, EntryStatus::acceptance);
         }},
        {"a closing date chosen", [&](auto &r) { r.closingDateOverrides.insert(rows[6].id, csvClosingDateOfDay(QDate(2026, 3, 1))); }},
        {"a salon renamed to a stored one", [&](auto &r) { r.salonNameOverrides.insert(rows[9].id, QStringLiteral(" stored ")); }},
        {"the first two rows of an entry leave it at once",
         [&](auto &r) {
             r.imageTypeOverrides.insert(rows[1].id, ImageType::print);
             r.imageTypeOverrides.insert(rows[3].id, ImageType::print);
         }},
        {"a score and a path", [&](auto &r) {
             r.scoreOverrides.insert(rows[3].id, 12);
             r.psaPathOverrides.insert(rows[3].id, std::nullopt);
         }},
        {"every decision dropped", [&](auto &r) { r = CSVImportReviewResolution(); }},
    };

    CSVImportReviewResolution resolution;
    // Built from the analysis and the empty resolution, then kept current only through update
    // calls.
    CSVImportEffectiveResult kept(analysed, resolution);
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        // The step edits a copy so that the earlier resolution is still there to compare against.
        CSVImportReviewResolution next = resolution;
        step(next);
        // The changed rows must be taken before the resolution is replaced; afterwards the two
        // resolutions would be equal and no row would be reported.
        const QSet<QUuid> changed = resolution.rowsDecidedDifferently(next);
        resolution = next;
        // Only the changed rows are passed, yet every row must come out as in the fresh result,
        // including rows affected only through a shared entry.
        kept.update(analysed, resolution, changed);

        const CSVImportAnalysisResult afresh = resolution.effectiveResult(analysed);
        const CSVImportAnalysisResult &updated = kept.result();
        ASSERT_EQ(updated.rows.size(), afresh.rows.size());
        for (qsizetype line = 0; line < afresh.rows.size(); ++line) {
            SCOPED_TRACE(line);
            EXPECT_EQ(updated.rows[line].id, afresh.rows[line].id);
            EXPECT_EQ(updated.rows[line].salon, afresh.rows[line].salon);
            EXPECT_EQ(updated.rows[line].image, afresh.rows[line].image);
            EXPECT_EQ(updated.rows[line].entry, afresh.rows[line].entry);
            EXPECT_EQ(updated.rows[line].issues, afresh.rows[line].issues);
            EXPECT_EQ(updated.rows[line].state, afresh.rows[line].state);
        }
        EXPECT_EQ(updated.summary, afresh.summary);
        // The summary must also equal one recomputed from the analysed summary and the fresh rows.
        EXPECT_EQ(updated.summary, CSVImportReviewResolution::effectiveSummary(analysed.summary, afresh.rows));
        // The kept count of importable rows must match the rows readyRows takes from the fresh
        // result.
        EXPECT_EQ(kept.importableRowCount(), VelorineCSVImport::readyRows(afresh).rows.size());
    }
    // The walk passed through the cases it is meant to cover.
    EXPECT_EQ(kept.result().rows[3].state, CSVImportState::duplicateSkip);
}

TEST(CSVImportReviewResolution, RowsDecidedDifferentlyAreThoseWhoseDecisionsDiffer)
{
    // These ids belong to no analysis: rowsDecidedDifferently compares only the two resolutions.
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    CSVImportReviewResolution before;
    before.statusOverrides.insert(a, EntryStatus::acceptance);
    before.scoreOverrides.insert(b, 4);
    before.closingDateOverrides.insert(c, csvClosingDateOfDay(QDate(2026, 3, 1)));
    CSVImportReviewResolution after = before;
    EXPECT_TRUE(before.rowsDecidedDifferently(after).isEmpty());
    after.bulkMappings.insert({CSVBulkMappingKind::status, QStringLiteral("Acc")});
    EXPECT_TRUE(before.rowsDecidedDifferently(after).isEmpty()) << "a mapping alone changes no row";
    after.statusOverrides.insert(a, EntryStatus::rejected);
    // Changing a value, including to a null override, marks the row.
    after.scoreOverrides.insert(b, std::nullopt);
    after.closingDateOverrides.insert(c, csvClosingDateOfDay(QDate(2026, 3, 2)));
    EXPECT_EQ(before.rowsDecidedDifferently(after), (QSet<QUuid>{a, b, c}));
    after = before;
    // Removing an override marks row b, and a new title decision marks row a although its status
    // decision is unchanged; the result is the same in either direction.
    after.scoreOverrides.remove(b);
    after.imageTitleOverrides.insert(a, QStringLiteral("T"));
    EXPECT_EQ(before.rowsDecidedDifferently(after), (QSet<QUuid>{a, b}));
    EXPECT_EQ(after.rowsDecidedDifferently(before), (QSet<QUuid>{a, b}));
}
