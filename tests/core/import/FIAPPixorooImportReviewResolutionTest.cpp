/*
 * Checks how stored review choices settle analysed import rows and how the settled rows are
 * recounted. The resolution holds per-row overrides for entry class, result and image choice,
 * keyed by row id; applied() reviews one row against the keys of stored entries, and apply()
 * reviews every row, marks repeats and recounts the summary. A choice clears only issues of its
 * own kind, and rows that need no review ignore any override. The last test changes choices step
 * by step and requires an incrementally updated reviewed result to match a full recomputation
 * after every step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/import/WorkbookImportTestSupport.h"
#include "import/FIAPPixorooImportCommit.h"
#include "import/FIAPPixorooImportReviewResolution.h"
#include "import/FIAPPixorooImportReviewedResult.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture stores Northern with a reference, two salons with the same name so that a name match
// is ambiguous, and one image.
class ReviewResolution : public WorkbookImportTest
{
protected:
    SalonModel *salon = nullptr;
    ImageModel *misty = nullptr;
    FIAPPixorooImportReviewResolution resolution;

    void SetUp() override
    {
        WorkbookImportTest::SetUp();
        salon = addSalon(u"Northern Lights Salon"_s, u"2025/123"_s);
        // The second salon of the same name makes every "Alpine Salon" row ambiguous.
        addSalon(u"Alpine Salon"_s);
        addSalon(u"Alpine Salon"_s);
        misty = addImage(u"Misty Harbour"_s);
        save();
    }

    // Reviews one row on its own against the stored entry keys; unlike apply(), it marks no
    // repeats between rows.
    ImportProposalRow reviewed(const ImportAnalysisResult &result, qsizetype index) const
    {
        return resolution.applied(result.rows[index], result.existingEntryKeySet);
    }
};

} // namespace

TEST_F(ReviewResolution, AnEmptyResolutionKeepsEveryRowAndRecountsTheSummary)
{
    // Both rows carry a "Colour" label, which the analysis holds for review.
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    const auto applied = resolution.apply(result);
    // With no choices the summary is recounted to the same numbers the analysis gave.
    EXPECT_EQ(applied.summary, result.summary);
    EXPECT_EQ(applied.rows[0].state, ImportMatchState::needsReview);
    EXPECT_EQ(applied.rows[0].issues, result.rows[0].issues);
}

TEST_F(ReviewResolution, AChoiceSettlesOnlyIssuesOfItsOwnKind)
{
    // An image match whose title holds "Entry Class" is not settled by a class choice.
    addImage(u"Entry Class Study"_s);
    save();
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"-"_s, u"Alpine Salon"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Study"_s, u""_s},
    });
    // Each setEntryClass call is given the full row list, which a bulk label spreads over; none is
    // on here.
    for (qsizetype index = 0; index < 3; ++index)
        resolution.setEntryClass(EntryClass::nature, result.rows[index], result.rows);

    // The first row's only issue was its class, so the class choice makes it ready.
    EXPECT_EQ(reviewed(result, 0).state, ImportMatchState::ready);
    EXPECT_EQ(reviewed(result, 0).issueText(), QString());

    // The class choice does not settle the ambiguous salon.
    EXPECT_EQ(reviewed(result, 1).state, ImportMatchState::needsReview);
    EXPECT_EQ(reviewed(result, 1).issueText(), u"Ambiguous salon name match"_s);

    ImportProposalRow third = reviewed(result, 2);
    // The empty accepted value leaves nothing after the colon, and the class choice left the image
    // issue in place.
    EXPECT_EQ(third.issueText(), u"Possible image match: Entry Class Study; Accepted value not recognised: "_s);
    resolution.setResult(EntryStatus::acceptance, result.rows[2]);
    resolution.setImageChoice(FIAPPixorooImageReviewChoice::keepAsNew, result.rows[2]);
    // Once the result and the image are both chosen, the row proposes a new image.
    third = reviewed(result, 2);
    EXPECT_EQ(third.state, ImportMatchState::new_);
    EXPECT_TRUE(third.image->isNew);
    resolution.setImageChoice(std::nullopt, result.rows[2]); // "Choose image" brings the issue back
    EXPECT_EQ(reviewed(result, 2).state, ImportMatchState::needsReview);
    // The result choice still holds, so only the image issue comes back.
    EXPECT_EQ(reviewed(result, 2).issueText(), u"Possible image match: Entry Class Study"_s);
}

TEST_F(ReviewResolution, SettlingARowMovesItsCountsAndUsingAnExistingImageCanMakeADuplicate)
{
    // A stored Northern Nature entry for the existing image is what makes using that image produce
    // a duplicate.
    addEntry(misty, salon, u"Nature"_s);
    save();
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Street"_s, u"Harbour"_s, u"YES"_s},
    });
    // Row one needs a class, and rows two and three hold a possible image match.
    ASSERT_EQ(result.summary.recordsNeedingReview, 3);
    resolution.setEntryClass(EntryClass::street, result.rows[0], result.rows);
    auto applied = resolution.apply(result);
    // Setting Street on the first row moves it from review into a new entry; rows read stay as
    // analysed.
    EXPECT_EQ(applied.summary.recordsNeedingReview, 2);
    EXPECT_EQ(applied.summary.proposedNewEntries, 1);
    EXPECT_EQ(applied.summary.rowsRead, result.summary.rowsRead);

    // Using the stored image makes row two a Northern Nature entry, which already exists.
    resolution.setImageChoice(FIAPPixorooImageReviewChoice::useExisting, result.rows[1]);
    applied = resolution.apply(result);
    EXPECT_EQ(applied.rows[1].state, ImportMatchState::duplicateSkip);
    // An existing image is referred to by "existing-image:" followed by its id.
    EXPECT_EQ(applied.rows[1].image->proposalID, u"existing-image:"_s + misty->id());
    EXPECT_EQ(applied.summary.duplicateEntries, 1);
    EXPECT_EQ(applied.summary.proposedNewImages, 1); // the third row still proposes it
    // Row three now also uses the stored image, so no image is proposed as new and one is matched.
    resolution.setImageChoice(FIAPPixorooImageReviewChoice::useExisting, result.rows[2]);
    applied = resolution.apply(result);
    EXPECT_EQ(applied.summary.proposedNewImages, 0);
    EXPECT_EQ(applied.summary.existingImagesMatched, 1);
    // Its entry is now the first row's, which the import adds first.
    EXPECT_EQ(applied.rows[2].state, ImportMatchState::duplicateSkip);
    EXPECT_EQ(applied.summary.duplicateEntries, 2);
}

TEST_F(ReviewResolution, BulkLabelsSpreadClassesAcrossTheirRowsOnly)
{
    // "Colour" and " Colour" share a label after trimming, while "COLOUR" stands apart, so
    // grouping is case-sensitive.
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"A"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u" Colour"_s, u"B"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"C"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"COLOUR"_s, u"D"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u""_s, u"E"_s, u"YES"_s},
    });
    const auto &rows = result.rows;
    // The counts are 3 for the shared label, 1 for "COLOUR" and 0 for an empty label.
    EXPECT_EQ(FIAPPixorooImportReviewResolution::bulkEntryClassRowCount(rows[0], rows), 3);
    EXPECT_EQ(FIAPPixorooImportReviewResolution::bulkEntryClassRowCount(rows[3], rows), 1);
    EXPECT_EQ(FIAPPixorooImportReviewResolution::bulkEntryClassRowCount(rows[4], rows), 0);

    // Turning the bulk label on from any row of the group gives all three rows the label's default
    // class.
    resolution.setBulkEntryClass(true, rows[1], rows);
    for (qsizetype index : {0, 1, 2})
        EXPECT_EQ(resolution.entryClassOverrides.value(rows[index].id), EntryClass::openColour);
    EXPECT_FALSE(resolution.entryClassOverrides.contains(rows[3].id));
    EXPECT_TRUE(resolution.isBulkEntryClassOn(rows[2]));

    // While the bulk label is on, a class chosen for one row goes to every row of the group.
    resolution.setEntryClass(EntryClass::nature, rows[2], rows);
    for (qsizetype index : {0, 1, 2})
        EXPECT_EQ(resolution.entryClassOverrides.value(rows[index].id), EntryClass::nature);
    // Turning the bulk label off keeps the overrides it set; later class choices then touch only
    // their own row.
    resolution.setBulkEntryClass(false, rows[0], rows);
    EXPECT_EQ(resolution.entryClassOverrides.value(rows[1].id), EntryClass::nature);
    resolution.setEntryClass(EntryClass::street, rows[0], rows);
    EXPECT_EQ(resolution.entryClassOverrides.value(rows[0].id), EntryClass::street);
    EXPECT_EQ(resolution.entryClassOverrides.value(rows[1].id), EntryClass::nature);

    // Turning the checkbox on for a row without a label changes nothing.
    resolution.setBulkEntryClass(true, rows[4], rows);
    // An empty label forms no group, so no override is stored.
    EXPECT_FALSE(resolution.entryClassOverrides.contains(rows[4].id));
}

TEST_F(ReviewResolution, PickersShowDefaultsThatSettleNothingUntilStored)
{
    // "maybe" is not a recognised accepted value, so the row needs a result as well as a class.
    const auto result = analyseRows({{u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"maybe"_s}});
    const ImportProposalRow &row = result.rows.first();
    // The pickers show a default for the "Colour" label and for the result, but showing them
    // stores nothing.
    EXPECT_EQ(resolution.entryClassSelection(row), EntryClass::openColour);
    EXPECT_EQ(resolution.resultSelection(row), EntryStatus::acceptance);
    EXPECT_EQ(reviewed(result, 0).state, ImportMatchState::needsReview);
    // Re-choosing the shown defaults stores them and settles the row.
    resolution.setEntryClass(EntryClass::openColour, row, result.rows);
    resolution.setResult(EntryStatus::acceptance, row);
    // Stored choices that equal the defaults still settle both issues.
    EXPECT_EQ(reviewed(result, 0).state, ImportMatchState::ready);
}

TEST_F(ReviewResolution, RowsThatNeedNoReviewAreNeverChanged)
{
    const auto result = analyseRows({{u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s}});
    // Overrides are inserted into the maps directly, bypassing the setters, so nothing guards this
    // row.
    resolution.entryClassOverrides.insert(result.rows[0].id, EntryClass::street);
    resolution.resultOverrides.insert(result.rows[0].id, EntryStatus::rejected);
    const ImportProposalRow row = reviewed(result, 0);
    // The analysed class and result stand, because the row needed no review.
    EXPECT_EQ(row.entry->entryClass, EntryClass::nature);
    EXPECT_EQ(row.entry->result, EntryStatus::acceptance);
}

TEST_F(ReviewResolution, AKeptReviewedResultEqualsTheRowsReviewedAfreshAfterEveryChoice)
{
    addEntry(misty, salon, u"Nature"_s);
    save();
    // Row three repeats row two, row four can use the stored image whose Northern Nature entry
    // exists, row six joins by name the salon row five creates, and the last row is ambiguous.
    const auto analysed = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Dawn"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Dawn"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Dawn"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Harbour"_s, u"YES"_s},
        {u"2030/1"_s, u"Harbour Salon"_s, u"Street"_s, u"Dawn"_s, u"YES"_s},
        {u"-"_s, u"Harbour Salon"_s, u"Colour"_s, u"Dawn"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Dawn"_s, u"maybe"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Mist"_s, u"YES"_s},
        {u"-"_s, u"Alpine Salon"_s, u"Nature"_s, u"Dawn"_s, u"YES"_s},
    });
    const QList<ImportProposalRow> &rows = analysed.rows;
    // Row three is already a repeat in the analysis, so repeats it shows later are not counted as
    // marked by a choice.
    ASSERT_EQ(rows[2].state, ImportMatchState::duplicateSkip);
    using Step = std::function<void(FIAPPixorooImportReviewResolution &)>;
    // Step one gives row one Nature, so it comes ahead of row two, which then becomes a repeat
    // although its own choices never change.
    const QList<std::pair<const char *, Step>> steps{
        {"a class makes a row ready ahead of its repeats",
         [&](auto &r) { r.setEntryClass(EntryClass::nature, rows[0], rows); }},
        {"the class changes away again",
         [&](auto &r) { r.setEntryClass(EntryClass::street, rows[0], rows); }},
        {"the stored image is used where its entry exists",
         [&](auto &r) { r.setImageChoice(FIAPPixorooImageReviewChoice::useExisting, rows[3]); }},
        {"the image is kept as new",
         [&](auto &r) { r.setImageChoice(FIAPPixorooImageReviewChoice::keepAsNew, rows[3]); }},
        {"the image choice is withdrawn", [&](auto &r) { r.setImageChoice(std::nullopt, rows[3]); }},
        {"a row joins by name the salon another row's reference makes",
         [&](auto &r) { r.setEntryClass(EntryClass::street, rows[5], rows); }},
        {"a result and a class on one row",
         [&](auto &r) {
             r.setResult(EntryStatus::acceptance, rows[6]);
             r.setEntryClass(EntryClass::scapes, rows[6], rows);
         }},
        {"a bulk label spreads its class", [&](auto &r) { r.setBulkEntryClass(true, rows[7], rows); }},
        {"a class chosen through the bulk label",
         [&](auto &r) { r.setEntryClass(EntryClass::nature, rows[7], rows); }},
        {"the label turned off and one row changed",
         [&](auto &r) {
             r.setBulkEntryClass(false, rows[7], rows);
             r.setEntryClass(EntryClass::street, rows[5], rows);
         }},
        {"a choice on a row that needs no review",
         [&](auto &r) { r.entryClassOverrides.insert(rows[1].id, EntryClass::scapes); }},
        {"every choice dropped", [&](auto &r) { r = FIAPPixorooImportReviewResolution(); }},
    };

    // The kept result starts from the analysis with no choices and is then updated step by step.
    FIAPPixorooImportReviewResolution choices;
    FIAPPixorooImportReviewedResult kept(analysed, choices);
    bool sawRepeatMarked = false;
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        FIAPPixorooImportReviewResolution next = choices;
        step(next);
        // Changed ids are taken before the new choices replace the old, since the comparison needs
        // both.
        const QSet<QUuid> changed = choices.rowsChosenDifferently(next);
        choices = next;
        // Only rows with different choices are passed in, yet the result must still match a full
        // review, including rows whose repeat status changed through other rows.
        kept.update(analysed, choices, changed);

        // Afresh: every row reviewed on its own, then marked and counted over all of them.
        QList<ImportProposalRow> afresh;
        for (const ImportProposalRow &row : rows)
            afresh.append(choices.applied(row, analysed.existingEntryKeySet));
        // Repeats are marked across the freshly reviewed rows, as apply() does.
        FIAPPixorooImport::markRepeatedEntries(afresh, analysed.existingEntryKeySet);
        const ImportAnalysisResult &updated = kept.result();
        ASSERT_EQ(updated.rows.size(), afresh.size());
        for (qsizetype line = 0; line < afresh.size(); ++line) {
            SCOPED_TRACE(line);
            const ImportProposalRow &got = updated.rows[line];
            const ImportProposalRow &want = afresh[line];
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.state, want.state);
            EXPECT_EQ(got.issues, want.issues);
            ASSERT_EQ(got.image.has_value(), want.image.has_value());
            if (want.image) {
                EXPECT_EQ(got.image->proposalID, want.image->proposalID);
                EXPECT_EQ(got.image->matchedImageID, want.image->matchedImageID);
                EXPECT_EQ(got.image->isNew, want.image->isNew);
            }
            ASSERT_EQ(got.entry.has_value(), want.entry.has_value());
            if (want.entry) {
                EXPECT_EQ(got.entry->entryClass, want.entry->entryClass);
                EXPECT_EQ(got.entry->result, want.entry->result);
                EXPECT_EQ(got.entry->isDuplicate, want.entry->isDuplicate);
            }
            // Records whether any row became a repeat through choices rather than through the
            // analysis.
            sawRepeatMarked = sawRepeatMarked || (want.state == ImportMatchState::duplicateSkip &&
                                                  rows[line].state != ImportMatchState::duplicateSkip);
        }
        // The summary must equal a recount of the fresh rows with the analysed rows read and
        // ignored.
        EXPECT_EQ(updated.summary, ImportAnalysisSummary::counted(analysed.summary.rowsRead,
                                                                  analysed.summary.rowsIgnored, afresh));
        // hasReadyRow() must agree with a scan of the fresh rows.
        EXPECT_EQ(kept.hasReadyRow(),
                  std::any_of(afresh.cbegin(), afresh.cend(), FIAPPixorooImport::isReadyRow));
        // Applying every choice from scratch must give the same summary as the kept result.
        EXPECT_EQ(choices.apply(analysed).summary, updated.summary);
    }
    // The walk passed through a row marked as a repeat by a choice.
    EXPECT_TRUE(sawRepeatMarked);
}
