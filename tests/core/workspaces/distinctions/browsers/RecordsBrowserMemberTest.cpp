/*
 * Checks the wording and per-kind settings that recordsBrowserMember gives each
 * RecordsBrowserKind: header captions, row and history counts, the stored selection key, the
 * placeholder, the panel height and the history cells built for one entry. TestRecords supplies
 * images and entries, and makeImageRecordGroups turns the entries into one group per image, which
 * the caption and last-row helpers then read.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/browsers/RecordsBrowserMember.h"

TEST(RecordsBrowserMember, CaptionsCountImagesAndResultsWithTheirOwnNouns)
{
    TestRecords records;
    ImageModel *one = records.image(QStringLiteral("One"));
    ImageModel *three = records.image(QStringLiteral("Three"));
    records.entry({.image = one});
    for (int i = 0; i < 3; ++i)
        records.entry({.image = three});
    // Image One gets one entry and Three gets three, so groups[0] holds one entry and groups[1]
    // three; the whole list counts 2 images and 4 results.
    const QList<ImageRecordGroup> groups = makeImageRecordGroups(records.entries());
    const RecordsBrowserMember &gpu = recordsBrowserMember(RecordsBrowserKind::gpu);
    const RecordsBrowserMember &bpe = recordsBrowserMember(RecordsBrowserKind::bpe);

    // An empty group list still reads 0 with plural nouns, while a count of 1 takes the singular;
    // GPU calls its results "results" and BPE calls them "acceptances".
    EXPECT_EQ(recordsBrowserHeaderCaption(gpu, {}), QStringLiteral("0 images · 0 qualifying results"));
    EXPECT_EQ(recordsBrowserHeaderCaption(gpu, {groups[0]}), QStringLiteral("1 image · 1 qualifying result"));
    EXPECT_EQ(recordsBrowserHeaderCaption(bpe, groups), QStringLiteral("2 images · 4 qualifying acceptances"));
    EXPECT_EQ(recordsRowCountText(gpu, 1), QStringLiteral("1 GPU result"));
    EXPECT_EQ(recordsRowCountText(bpe, 3), QStringLiteral("3 BPE acceptances"));
    EXPECT_EQ(recordsHistoryCountText(gpu, 1), QStringLiteral("1 qualifying GPU result"));
    EXPECT_EQ(recordsHistoryCountText(bpe, 0), QStringLiteral("0 qualifying BPE acceptances"));
    EXPECT_EQ(gpu.selectionKey.name(), QStringLiteral("distinctions.gpu.selectedImageID"));
    EXPECT_EQ(recordsBrowserMember(RecordsBrowserKind::ukicpg).placeholderSymbol, QStringLiteral("award"));
    EXPECT_EQ(recordsBrowserMember(RecordsBrowserKind::iaap).panelMinimumHeight, 180);

    // Only the last history row goes without a divider.
    const QList<EntryModel *> &history = groups[1].entries;
    // groups[1] holds three entries, so index 2 is the last row and index 0 is not.
    EXPECT_FALSE(isLastHistoryRow(history, 0));
    EXPECT_TRUE(isLastHistoryRow(history, 2));
}

TEST(RecordsBrowserMember, HistoryCellsShowEachMembersColumns)
{
    TestRecords records;
    SalonModel *salon = records.salon({.name = QStringLiteral("Salon"), .closingDate = utc(2025, 3, 3),
                                       .hasIAAPPatronage = true, .iaapTypeValue = QStringLiteral("National"),
                                       .hasGPUPatronage = true, .hasUKICPGPatronage = true});
    EntryModel *trophy = records.entry({.psaStarPathValue = QStringLiteral("PIDX"), .statusValue = QStringLiteral("Trophy"),
                                        .imageTypeValue = QStringLiteral("PI"), .salon = salon});
    EntryModel *accepted = records.entry({.psaStarPathValue = QStringLiteral("PIDM"), .statusValue = QStringLiteral("Acceptance"),
                                          .salon = salon});
    EntryModel *loose = records.entry({.statusValue = QStringLiteral("Acceptance")});

    // Looks up the member for a kind, so each expectation names only the kind and the entry.
    const auto cells = [](RecordsBrowserKind kind, const EntryModel *entry) {
        return recordsHistoryCells(recordsBrowserMember(kind), *entry);
    };
    // PSA shows salon name, star path, closing date as day/month/year and status; the stored PIDX
    // path reads "N/A" here, while PIDM below is shown as stored.
    EXPECT_EQ(cells(RecordsBrowserKind::psa, trophy), (QStringList{"Salon", "N/A", "03/03/2025", "Trophy"}));
    EXPECT_EQ(cells(RecordsBrowserKind::psa, accepted)[1], QStringLiteral("PIDM"));
    // The salon has GPU, IAAP and UKICPG patronage, yet the GPU column names only GPU + IAAP.
    EXPECT_EQ(cells(RecordsBrowserKind::gpu, trophy)[1], QStringLiteral("GPU + IAAP"));
    // An entry without a salon keeps its status but shows "No salon" and dashes where salon data
    // would go.
    EXPECT_EQ(cells(RecordsBrowserKind::gpu, loose), (QStringList{"No salon", "—", "—", "Acceptance"}));
    EXPECT_EQ(cells(RecordsBrowserKind::iaap, trophy), (QStringList{"Salon", "National", "03/03/2025", "Trophy", "4"}));
    EXPECT_EQ(cells(RecordsBrowserKind::iaap, loose)[1], QStringLiteral("—"));
    EXPECT_EQ(cells(RecordsBrowserKind::ukicpg, accepted)[3], QStringLiteral("—"));
    EXPECT_EQ(cells(RecordsBrowserKind::ukicpg, trophy)[3], QStringLiteral("Yes"));
    // BPE builds four cells for the same salon-less entry, ending in "1".
    EXPECT_EQ(cells(RecordsBrowserKind::bpe, loose), (QStringList{"No salon", "—", "Acceptance", "1"}));
}
