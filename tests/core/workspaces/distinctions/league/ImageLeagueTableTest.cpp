/*
 * Checks the image league table: filtering entries by salon patronage, ranking images by accepted
 * entries, then awards, then title, keeping a selection in step with the ranked rows, and building
 * an image's entry history with its display cells. Entries and salons come from TestRecords and go
 * through free functions. rankedRows produces the rows that the selection, caption, subtitle and
 * history helpers then read. The rowIDs helper reduces rows to image ids so a whole order can be
 * checked in one comparison.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/league/ImageLeagueTable.h"

namespace {

// Returns the image id of each row, in rank order.
QStringList rowIDs(const QList<ImageLeagueTableRow> &rows)
{
    QStringList ids;
    for (const ImageLeagueTableRow &row : rows)
        ids << row.image->id();
    return ids;
}

} // namespace

TEST(ImageLeagueTable, FiltersLetThroughTheirPatronagesOnly)
{
    TestRecords records;
    // Each case gives the salon's fields, whether the entry has a salon at all, its PSA star path
    // and the filter, with the expected result.
    struct Case {
        const char *what;
        SalonModel::Fields salon;
        bool hasSalon;
        QString starPath;
        LeaguePatronageFilter filter;
        bool passes;
    };
    // Each filter admits its own patronage, but GPU also takes a FIAP-only salon; PSA refuses the
    // N/A path yet passes empty and unknown paths; with no salon, of these filters only all
    // passes.
    const Case cases[] = {
        {"GPU takes a FIAP-only salon", {.hasFIAPPatronage = true}, true, {}, LeaguePatronageFilter::gpu, true},
        {"PSA refuses N/A", {.hasPSAPatronage = true}, true, QStringLiteral("N/A"), LeaguePatronageFilter::psa, false},
        {"PSA takes an empty path", {.hasPSAPatronage = true}, true, QString(), LeaguePatronageFilter::psa, true},
        {"PSA takes an unknown path", {.hasPSAPatronage = true}, true, QStringLiteral("XYZ"), LeaguePatronageFilter::psa, true},
        {"IAAP needs IAAP", {.hasFIAPPatronage = true}, true, {}, LeaguePatronageFilter::iaap, false},
        {"no salon passes all", {}, false, {}, LeaguePatronageFilter::all, true},
        {"no salon fails a filter", {}, false, {}, LeaguePatronageFilter::ukicpg, false},
        {"BPE", {.hasBPEPatronage = true}, true, {}, LeaguePatronageFilter::bpe, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh entry is added per case, and SCOPED_TRACE names the case on failure.
        EntryModel *entry = records.entry({.psaStarPathValue = c.starPath, .salon = c.hasSalon ? records.salon(c.salon) : nullptr});
        EXPECT_EQ(matchesFilter(*entry, c.filter), c.passes);
    }
    // An unrecognised stored filter name falls back to all.
    EXPECT_EQ(leagueFilter(QStringLiteral("Old filter")), LeaguePatronageFilter::all);
}

TEST(ImageLeagueTable, RanksByAcceptedThenAwardsThenTitle)
{
    TestRecords records;
    ImageModel *four = records.image(QStringLiteral("Four awards"), QStringLiteral("four"));
    ImageModel *five = records.image(QStringLiteral("Five accepted"), QStringLiteral("five"));
    ImageModel *banana = records.image(QStringLiteral("Banana"), QStringLiteral("banana"));
    ImageModel *apple = records.image(QStringLiteral("apple"), QStringLiteral("apple"));
    ImageModel *unranked = records.image(QStringLiteral("Never entered"), QStringLiteral("none"));
    ImageModel *pending = records.image(QStringLiteral("Pending"), QStringLiteral("pending"));
    // four gets four trophies, which count both as accepted and as awards, as its caption below
    // shows.
    for (int i = 0; i < 4; ++i)
        records.entry({.statusValue = QStringLiteral("Trophy"), .image = four});
    for (int i = 0; i < 5; ++i)
        records.entry({.statusValue = QStringLiteral("Acceptance"), .image = five});
    // banana and apple tie at two accepted and one award each, so the title decides without regard
    // to case: apple before Banana.
    for (ImageModel *image : {banana, apple}) {
        records.entry({.statusValue = QStringLiteral("Acceptance"), .image = image});
        records.entry({.statusValue = QStringLiteral("Diploma"), .image = image});
    }
    // pending has two entries but none accepted; an entry with no image and an image with no
    // entries stay out of the table.
    records.entry({.statusValue = QStringLiteral("Pending"), .image = pending});
    records.entry({.statusValue = QStringLiteral("Rejected"), .image = pending});
    records.entry({.statusValue = QStringLiteral("Acceptance")});

    const QList<ImageModel *> images{four, five, banana, apple, unranked, pending};
    const QList<ImageLeagueTableRow> rows = rankedRows(images, records.entries(), LeaguePatronageFilter::all);
    // Five acceptances outrank four even though four carries the awards.
    EXPECT_EQ(rowIDs(rows), (QStringList{"five", "four", "apple", "banana", "pending"}));
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[4].rank, 5);
    EXPECT_TRUE(leagueRowPrecedes(rows[0], rows[1]));
    EXPECT_TRUE(leagueRowPrecedes(rows[2], rows[3]));
    // A ranked image with no accepted entries still counts both its entries, and 0 of 2 gives a
    // rate of 0.
    EXPECT_EQ(rows[4].accepted, 0);
    EXPECT_EQ(rows[4].entryCount, 2);
    EXPECT_EQ(rows[4].acceptanceRate, 0.0);
    // The caption uses the singular award for one.
    EXPECT_EQ(rankCaption(rows[1]), QStringLiteral("Rank 2 · 4 accepted · 4 awards"));
    EXPECT_EQ(rankCaption(rows[2]), QStringLiteral("Rank 3 · 2 accepted · 1 award"));
    EXPECT_EQ(imageCountLine(rows.size()), QStringLiteral("5 images"));
    EXPECT_EQ(imageCountLine(1), QStringLiteral("1 images"));
}

TEST(ImageLeagueTable, TitlesEqualButForCaseKeepTheImagesOrder)
{
    // The titles differ only in case and so tie; the order of the input list decides, as both
    // orders below show.
    TestRecords records;
    ImageModel *upper = records.image(QStringLiteral("Dawn"), QStringLiteral("z-upper"));
    ImageModel *lower = records.image(QStringLiteral("dawn"), QStringLiteral("a-lower"));
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = lower});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = upper});
    EXPECT_EQ(rowIDs(rankedRows({upper, lower}, records.entries(), LeaguePatronageFilter::all)),
              (QStringList{"z-upper", "a-lower"}));
    EXPECT_EQ(rowIDs(rankedRows({lower, upper}, records.entries(), LeaguePatronageFilter::all)),
              (QStringList{"a-lower", "z-upper"}));
}

TEST(ImageLeagueTable, SelectionFallsBackToTheFirstRowAndClearsWithoutRows)
{
    TestRecords records;
    ImageModel *top = records.image(QStringLiteral("Top"), QStringLiteral("top"));
    ImageModel *next = records.image(QStringLiteral("Next"), QStringLiteral("next"));
    // top has two acceptances in no salon and next one in a FIAP salon, so top ranks first under
    // all and only next passes the FIAP filter.
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = top});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = top});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = next,
                   .salon = records.salon({.hasFIAPPatronage = true})});
    const QList<ImageLeagueTableRow> all = rankedRows({top, next}, records.entries(), LeaguePatronageFilter::all);
    // A selected id still among the rows is kept; an id no longer present, or no selection, falls
    // back to the first row.
    EXPECT_EQ(synchronizeSelection(all, QStringLiteral("next")), QStringLiteral("next"));
    EXPECT_EQ(synchronizeSelection(all, QStringLiteral("gone")), QStringLiteral("top"));
    EXPECT_EQ(synchronizeSelection(all, std::nullopt), QStringLiteral("top"));
    // selectedRow follows the same fallback.
    EXPECT_EQ(selectedRow(all, QStringLiteral("gone"))->image, top);
    // Highlighting does not fall back: no selection highlights row 0, but an unknown id highlights
    // nothing.
    EXPECT_TRUE(isRowHighlighted(all, 0, std::nullopt));
    EXPECT_FALSE(isRowHighlighted(all, 0, QStringLiteral("gone")));
    EXPECT_TRUE(isRowHighlighted(all, 1, QStringLiteral("next")));

    // A new filter clears the selection first, so its top row is selected.
    const QList<ImageLeagueTableRow> fiap = rankedRows({top, next}, records.entries(), LeaguePatronageFilter::fiap);
    EXPECT_EQ(synchronizeSelection(fiap, std::nullopt), QStringLiteral("next"));
    // Under a filter the subtitle names the patronage, singular for one entry; under all it speaks
    // of salon entries.
    EXPECT_EQ(entriesSubtitle(fiap[0], LeaguePatronageFilter::fiap), QStringLiteral("1 FIAP entry"));
    EXPECT_EQ(entriesSubtitle(all[0], LeaguePatronageFilter::all), QStringLiteral("2 salon entries"));

    // No entry has BPE patronage, so the table is empty, the selection clears and no row is found.
    const QList<ImageLeagueTableRow> none = rankedRows({top, next}, records.entries(), LeaguePatronageFilter::bpe);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(synchronizeSelection(none, QStringLiteral("top")), std::nullopt);
    EXPECT_EQ(selectedRow(none, QStringLiteral("top")), nullptr);
    EXPECT_EQ(imageCountLine(0), QStringLiteral("0 images"));
}

TEST(ImageLeagueTable, HistoryRunsByClosingDateAndShowsDashesForMissingLinks)
{
    TestRecords records;
    ImageModel *image = records.image(QStringLiteral("Image"), QStringLiteral("img"));
    // undated has FIAP patronage but no closing date, dated has a date but no patronage, and loose
    // has no salon and an unrecognised status.
    SalonModel *undated = records.salon({.name = QStringLiteral("Undated"), .hasFIAPPatronage = true});
    SalonModel *dated = records.salon({.name = QStringLiteral("Dated"), .closingDate = utc(2025, 3, 3)});
    records.entry({.id = QStringLiteral("loose"), .statusValue = QStringLiteral("odd"), .image = image});
    records.entry({.id = QStringLiteral("undated"), .statusValue = QStringLiteral("Acceptance"), .image = image, .salon = undated});
    records.entry({.id = QStringLiteral("dated"), .statusValue = QStringLiteral("Acceptance"), .image = image, .salon = dated});
    const QList<ImageLeagueTableRow> rows = rankedRows({image}, records.entries(), LeaguePatronageFilter::all);
    // The dated entry comes first, then the two without a date, loose before undated.
    const QList<EntryModel *> history = historyEntries(rows[0]);
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0]->id(), QStringLiteral("dated"));
    EXPECT_EQ(history[1]->id(), QStringLiteral("loose"));

    // Missing salon and date read as No salon and dashes, and an unrecognised status shows as
    // Pending.
    const LeagueHistoryCells loose = leagueHistoryCells(*history[1]);
    EXPECT_EQ(loose.salon, QStringLiteral("No salon"));
    EXPECT_EQ(loose.patronage, QStringLiteral("—"));
    EXPECT_EQ(loose.date, QStringLiteral("—"));
    EXPECT_EQ(loose.status, QStringLiteral("Pending"));
    const LeagueHistoryCells first = leagueHistoryCells(*history[0]);
    // Dates print as day/month/year, with two-digit day and month.
    EXPECT_EQ(first.date, QStringLiteral("03/03/2025"));
    // A salon with no patronage reads None, unlike the dash shown when there is no salon at all.
    EXPECT_EQ(first.patronage, QStringLiteral("None"));
    EXPECT_EQ(leagueHistoryCells(*history[2]).date, QStringLiteral("—"));
}
