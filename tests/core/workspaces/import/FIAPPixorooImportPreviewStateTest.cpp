/*
 * Tests the state behind the workbook-import preview table, built from rows analysed against a
 * store that the fixture seeds. The state turns an analysed result into cell texts, pickers,
 * review controls, badge indexes and summary counts. Choices made through its setters change those
 * outputs straight away, with no reanalysis. The tests cover a ready row, rows with unrecognised
 * values, bulk choices across matching rows, and an empty result.
 */
#include <gtest/gtest.h>

#include "core/import/WorkbookImportTestSupport.h"
#include "workspaces/import/FIAPPixorooImportPreviewState.h"

using namespace Qt::Literals::StringLiterals;
using Column = FIAPPixorooImportPreviewState::Column;

namespace {

class PreviewState : public WorkbookImportTest
{
protected:
    // Seeds two salons that share the name "Alpine Salon", so that a name-only lookup is
    // ambiguous. One salon carries the value "2025/123" and one image is stored. save() runs last,
    // so analyseRows in each test sees the stored data.
    void SetUp() override
    {
        WorkbookImportTest::SetUp();
        addSalon(u"Northern Lights Salon"_s, u"2025/123"_s);
        addSalon(u"Alpine Salon"_s);
        addSalon(u"Alpine Salon"_s);
        addImage(u"Misty Harbour"_s);
        save();
    }
};

} // namespace

TEST_F(PreviewState, CellsShowTheAnalysedAndReviewedTexts)
{
    // The first row gives "2025123" without the slash and the image title in lower case, yet it is
    // expected to resolve. The second row uses an entry class and an award that are not
    // recognised.
    auto result = analyseRows({
        {u"2025123"_s, u"N"_s, u"Nature"_s, u"misty harbour"_s, u"YES"_s, u"FIAP Gold Medal"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s, u"Ribbon"_s},
    });
    result.worksheetName = u"FIAP Results"_s;
    const FIAPPixorooImportPreviewState state(result);
    // The file name is not set here, so it arrives with the analysed result. Only the worksheet
    // name is assigned above.
    EXPECT_EQ(state.fileName(), u"results.xlsx"_s);
    EXPECT_EQ(state.worksheetLine(), u"Worksheet: FIAP Results"_s);

    // Reading the expected cells: the image column shows the stored title "Misty Harbour", not the
    // sheet's lower-case text. The salon is found from "2025123". The state cell reads "Ready",
    // the issue note is empty and the review cell reads "Resolved".
    const QStringList ready = {u"2"_s, u"Misty Harbour"_s, u"Northern Lights Salon"_s, u"2025123"_s, u"Nature"_s,
                               u"FIAP Gold Medal"_s, u"PI"_s, u"Ready"_s, QString(), u"Resolved"_s};
    for (int column = 0; column < FIAPPixorooImportPreviewState::columnCount; ++column)
        EXPECT_EQ(state.cellText(0, Column(column)), ready[column]) << column;
    EXPECT_FALSE(state.hasEntryClassPicker(0));
    EXPECT_FALSE(state.isIssueNotePrimary(0));
    EXPECT_TRUE(state.reviewControls(0).isEmpty());

    // An unrecognised value falls back to a default in its own picker: "Colour" shows as "Open
    // Colour" and "Ribbon" shows as "Acceptance". Both problems are joined, separated by "; ", in
    // one issue note.
    EXPECT_TRUE(state.hasEntryClassPicker(1));
    EXPECT_TRUE(state.hasResultPicker(1));
    EXPECT_EQ(state.cellText(1, Column::entryClass), u"Open Colour"_s);
    EXPECT_EQ(state.cellText(1, Column::result), u"Acceptance"_s);
    EXPECT_EQ(state.cellText(1, Column::issueNote), u"Unrecognised Entry Class: Colour; Award: Ribbon"_s);
    EXPECT_TRUE(state.isIssueNotePrimary(1));
    // Its only issues are settled in its own pickers: nothing in the Review cell.
    EXPECT_TRUE(state.reviewControls(1).isEmpty());
}

TEST_F(PreviewState, ChoicesUpdateBadgesCountsAndTheImportButtonAtOnce)
{
    // Three rows share the unrecognised class "Colour". The fourth names the ambiguous "Alpine
    // Salon" and an image "Harbour" that does not match exactly.
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Dawn"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Dusk"_s, u"YES"_s},
        {u"-"_s, u"Alpine Salon"_s, u"Nature"_s, u"Harbour"_s, u"YES"_s},
    });
    FIAPPixorooImportPreviewState state(result);
    EXPECT_FALSE(state.canImport());
    // Index 8 of the summary counts is "Needs review" (see ImportSummaryTilesTest). All 4 rows
    // start there.
    EXPECT_EQ(state.summaryCounts()[8], 4);

    const auto bulk = state.reviewControls(0);
    EXPECT_TRUE(bulk.hasBulkCheckbox);
    EXPECT_EQ(bulk.bulkTitle, u"Apply to all 3 \"Colour\" rows"_s);
    EXPECT_FALSE(bulk.isBulkOn);

    // Turning bulk on from row 1 covers all three "Colour" rows, so row 2 reports it as on as
    // well. Import is then allowed even though row 3 still counts as needing review.
    state.setBulkEntryClass(1, true);
    EXPECT_TRUE(state.reviewControls(2).isBulkOn);
    EXPECT_TRUE(state.canImport());
    // Badge index 0 is Ready (Misty Harbour matches a stored image) and index 2 is New (Dawn and
    // Dusk are new images). Index 6 of the counts, "New entries", becomes 3 while Needs review
    // drops from 4 to 1.
    EXPECT_EQ(state.stateIndex(0), 0);
    EXPECT_EQ(state.stateIndex(1), 2);
    EXPECT_EQ(state.summaryCounts()[8], 1);
    EXPECT_EQ(state.summaryCounts()[6], 3);
    // With bulk on, a class chosen on row 2 is also shown on row 0.
    state.setEntryClass(2, EntryClass::street);
    EXPECT_EQ(state.cellText(0, Column::entryClass), u"Street"_s);

    const auto image = state.reviewControls(3);
    EXPECT_TRUE(image.hasImagePicker);
    ASSERT_EQ(image.imageOptions.size(), 3);
    EXPECT_EQ(image.imageOptions[0].title, u"Choose image"_s);
    // The stored "Misty Harbour" is offered as an existing image for the sheet's "Harbour". The
    // options run: placeholder first, then the existing image, then keep as new.
    EXPECT_EQ(image.imageOptions[1].title, u"Use existing image: Misty Harbour"_s);
    EXPECT_EQ(image.imageOptions[2].title, u"Keep as new image: Harbour"_s);
    EXPECT_FALSE(image.showsManualReviewText);
    state.setImageChoice(3, FIAPPixorooImageReviewChoice::keepAsNew);
    EXPECT_EQ(state.reviewControls(3).selectedImageOption, 2);
    // The ambiguous salon keeps the row in review, without the manual-review text.
    EXPECT_EQ(state.cellText(3, Column::issueNote), u"Ambiguous salon name match"_s);
    // Index 4 is the Needs Review badge.
    EXPECT_EQ(state.stateIndex(3), 4);
}

TEST_F(PreviewState, RowsThatOnlyNeedManualReviewSaySo)
{
    // This row has only the ambiguous salon and an exactly matching image, so no picker is shown
    // and the manual-review text appears in its place.
    const auto result = analyseRows({{u"-"_s, u"Alpine Salon"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s}});
    const FIAPPixorooImportPreviewState state(result);
    EXPECT_TRUE(state.reviewControls(0).showsManualReviewText);
    // No worksheet name is assigned to this result, so no worksheet line is expected.
    EXPECT_FALSE(state.worksheetLine());
}

TEST_F(PreviewState, AnEmptyResultOffersNothingToImport)
{
    const FIAPPixorooImportPreviewState state(analyseRows({}));
    EXPECT_EQ(state.rowCount(), 0);
    EXPECT_FALSE(state.canImport());
}
