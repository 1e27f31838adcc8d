/*
 * Checks the FIAP records review: FIAPRecordsReviewModel takes the status records and the audit,
 * groups eligible results and excluded records by image, labels the tabs with their counts, and
 * reconciles the selected image of each list with the groups it has. The FIAPRecordsReview helpers
 * turn records, groups and validation messages into table cells and counts texts, and find the
 * image a list links to. A shared fixture makes the images, salons and records, and the last case
 * checks that records come out in the same newest-first order however a group is first read.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/fiap/FIAPRecordsReviewModel.h"

namespace {

// Two images whose titles differ in case, Zebra and apple, with lower-case ids; a patronised salon
// closing 2 Feb 2025 with a reference, and a salon without patronage.
struct ReviewFixture {
    TestRecords records;
    ImageModel *zebra = records.image(QStringLiteral("Zebra"), QStringLiteral("zebra"));
    ImageModel *apple = records.image(QStringLiteral("apple"), QStringLiteral("apple"));
    SalonModel *fiapSalon = records.salon({.name = QStringLiteral("FIAP salon"), .closingDate = utc(2025, 2, 2),
                                           .hasFIAPPatronage = true, .fiapReference = QStringLiteral("2025/001")});
    SalonModel *plainSalon = records.salon({.name = QStringLiteral("Plain salon")});

    // An accepted entry in the patronised salon, turned into a result record for Wales with the
    // given reference.
    FIAPResultRecord eligible(ImageModel *image, const QString &reference = QStringLiteral("2025/001"))
    {
        EntryModel *entry = records.entry({.statusValue = QStringLiteral("Acceptance"), .image = image, .salon = fiapSalon});
        FIAPResultRecord record;
        record.entry = entry;
        record.imageID = image->id();
        record.imageTitle = image->title();
        record.country = Country(QStringLiteral("Wales"));
        record.patronageReference = reference;
        return record;
    }

    // A rejected entry; a null image or salon appears in the texts as No image or No salon.
    FIAPExcludedRecord excluded(ImageModel *image, SalonModel *salon, FIAPExclusionReason reason)
    {
        EntryModel *entry = records.entry({.statusValue = QStringLiteral("Rejected"), .image = image, .salon = salon});
        return FIAPExcludedRecord{entry, image ? image->title() : QStringLiteral("No image"),
                                  salon ? salon->name() : QStringLiteral("No salon"), reason};
    }
};

} // namespace

TEST(FIAPRecordsReview, CountsResultsOfPatronisedSalonsOnly)
{
    ReviewFixture f;
    const QList<FIAPResultRecord> status{f.eligible(f.zebra), f.eligible(f.apple, QString())};
    FIAPAudit audit;
    // Only the two notAccepted records of the patronised salon count as excluded, one of them with
    // no image; the records from the plain salon or with no salon stay out of the tab.
    audit.excludedRecords = {f.excluded(f.zebra, f.plainSalon, FIAPExclusionReason::noFIAPPatronage),
                             f.excluded(f.apple, f.plainSalon, FIAPExclusionReason::noFIAPPatronage),
                             f.excluded(f.apple, nullptr, FIAPExclusionReason::missingSalon),
                             f.excluded(f.zebra, f.fiapSalon, FIAPExclusionReason::notAccepted),
                             f.excluded(nullptr, f.fiapSalon, FIAPExclusionReason::notAccepted)};
    const FIAPRecordsReviewModel review(status, audit);

    EXPECT_EQ(review.tabLabel(FIAPEmbeddedReviewTab::eligible), QStringLiteral("Eligible (2)"));
    EXPECT_EQ(review.tabLabel(FIAPEmbeddedReviewTab::validation), QStringLiteral("Validation (0)"));
    EXPECT_EQ(review.tabLabel(FIAPEmbeddedReviewTab::excluded), QStringLiteral("Excluded (2)"));
    EXPECT_EQ(review.summaryText(), QStringLiteral("2 eligible · 0 validation · 2 excluded"));
    ASSERT_EQ(review.eligibleGroups().size(), 2);
    // apple sorts before Zebra, which a plain case-sensitive comparison would reverse, since
    // upper-case Z comes before lower-case a.
    EXPECT_EQ(review.eligibleGroups()[0].id, QStringLiteral("apple"));
    ASSERT_EQ(review.excludedGroups().size(), 2);
    EXPECT_EQ(review.excludedGroups()[0].imageTitle, QStringLiteral("No image"));

    // Cells of the tables.
    EXPECT_EQ(FIAPRecordsReview::eligibleHistoryCells(review.eligibleGroups()[0].records[0]),
              (QStringList{"FIAP salon", "Wales", "02/02/2025", "Acceptance", "—"}));
    // Excluded cells have no country column and end with the reason text.
    EXPECT_EQ(FIAPRecordsReview::excludedHistoryCells(review.excludedGroups()[1].records[0]),
              (QStringList{"FIAP salon", "02/02/2025", "Rejected", "Entry is pending or rejected"}));
    EXPECT_EQ(FIAPRecordsReview::eligibleRowDetails(review.eligibleGroups()[0]),
              (QStringList{"apple", "1 FIAP result"}));
    EXPECT_EQ(FIAPRecordsReview::excludedRowDetails(review.excludedGroups()[0]),
              (QStringList{"No image", "1 excluded record"}));
    // Counts texts use the singular for 1 and the plural for 3.
    EXPECT_EQ(FIAPRecordsReview::eligibleHistoryCountText(1), QStringLiteral("1 qualifying FIAP result"));
    EXPECT_EQ(FIAPRecordsReview::excludedHistoryCountText(3), QStringLiteral("3 excluded records"));
}

TEST(FIAPRecordsReview, ReconcilingKeepsAMatchPicksTheFirstTitleAndClearsWithoutGroups)
{
    ReviewFixture f;
    const FIAPRecordsReviewModel review({f.eligible(f.zebra), f.eligible(f.apple)}, FIAPAudit{});
    using Selections = FIAPRecordsReviewModel::Selections;
    // An empty eligible selection takes the first group by title, apple, and the excluded
    // selection stays empty because there are no excluded groups.
    EXPECT_EQ(review.reconcileSelections(Selections{}), (Selections{QStringLiteral("apple"), std::nullopt}));
    // A selection that matches a group is kept; the stale excluded id is dropped.
    EXPECT_EQ(review.reconcileSelections(Selections{QStringLiteral("zebra"), QStringLiteral("stale")}),
              (Selections{QStringLiteral("zebra"), std::nullopt}));
    EXPECT_EQ(review.reconcileSelections(Selections{QStringLiteral("stale"), std::nullopt}).eligibleImageID,
              QStringLiteral("apple"));

    // The detail never falls back by itself.
    EXPECT_EQ(review.shownEligibleGroup(QStringLiteral("stale")), nullptr);
    EXPECT_EQ(review.shownEligibleGroup(std::nullopt), nullptr);
    EXPECT_EQ(review.shownEligibleGroup(QStringLiteral("zebra"))->imageTitle, QStringLiteral("Zebra"));

    const FIAPRecordsReviewModel empty({}, FIAPAudit{});
    // With no groups at all, both selections are cleared.
    EXPECT_EQ(empty.reconcileSelections(Selections{QStringLiteral("apple"), QStringLiteral("x")}), Selections{});
}

TEST(FIAPRecordsReview, ThumbnailAndImageToOpenComeFromTheRecords)
{
    ReviewFixture f;
    f.apple->setThumbnailData(QByteArray("bytes"));
    const FIAPExcludedRecord loose = f.excluded(nullptr, f.fiapSalon, FIAPExclusionReason::missingImage);
    const FIAPExcludedRecord withImage = f.excluded(f.apple, f.fiapSalon, FIAPExclusionReason::notAccepted);
    // firstLinkedImageID skips records without an image, while firstRecordImage looks only at the
    // first record, so a leading record with no image gives nullptr.
    EXPECT_EQ(FIAPRecordsReview::firstLinkedImageID({loose, withImage}), QStringLiteral("apple"));
    EXPECT_EQ(FIAPRecordsReview::firstLinkedImageID({loose}), std::nullopt);
    EXPECT_EQ(FIAPRecordsReview::firstRecordImage(QList<FIAPExcludedRecord>{loose, withImage}), nullptr);
    EXPECT_EQ(FIAPRecordsReview::firstRecordImage(QList<FIAPExcludedRecord>{withImage}), f.apple);
    EXPECT_EQ(FIAPRecordsReview::firstRecordImage(QList<FIAPResultRecord>{}), nullptr);

    FIAPValidationMessage message{QStringLiteral("m"), FIAPValidationSeverity::warning, QStringLiteral("apple"),
                                  QStringLiteral("apple"), QStringLiteral("Check"), {QStringLiteral("first"), QStringLiteral("second")}};
    // The cells take the image, the severity as a capitalised word, the text Check and only the
    // first entry of the trailing list.
    EXPECT_EQ(FIAPRecordsReview::validationCells(message), (QStringList{"apple", "Warning", "Check", "first"}));
}

// A group's records are put in order when the group is first read, whichever way it is read
// first: as the group a history shows, or with all groups; the lists of groups show the same
// groups in the same order either way.
TEST(FIAPRecordsReview, AGroupShownFirstHasItsRecordsInOrderAsAmongAllGroups)
{
    ReviewFixture f;
    // Salons closing in 2024 and 2026, plus one on the same day as FIAP salon, so the order rests
    // on date first and then on name.
    SalonModel *older = f.records.salon({.name = QStringLiteral("older"), .closingDate = utc(2024, 2, 2),
                                         .hasFIAPPatronage = true});
    SalonModel *newer = f.records.salon({.name = QStringLiteral("Newer"), .closingDate = utc(2026, 2, 2),
                                         .hasFIAPPatronage = true});
    SalonModel *sameDay = f.records.salon({.name = QStringLiteral("a salon"), .closingDate = utc(2025, 2, 2),
                                           .hasFIAPPatronage = true});
    QList<FIAPResultRecord> status;
    FIAPAudit audit;
    for (ImageModel *image : {f.zebra, f.apple}) {
        for (SalonModel *salon : {older, f.fiapSalon, newer, sameDay}) {
            FIAPResultRecord record = f.eligible(image);
            // The entry's salon is changed after the record is made, so each image gets a record
            // in each of the four salons.
            record.entry->setSalon(salon);
            status.append(record);
            audit.excludedRecords.append(f.excluded(image, salon, FIAPExclusionReason::notAccepted));
        }
    }
    const auto salonsOf = [](const auto &records) {
        QStringList names;
        for (const auto &record : records)
            names << record.entry->salon()->name();
        return names;
    };
    // Newest first; on the shared day, a salon comes before FIAP salon, so names compare without
    // regard to case.
    const QStringList newestFirst{"Newer", "a salon", "FIAP salon", "older"};
    using Selections = FIAPRecordsReviewModel::Selections;
    const Selections chosen{QStringLiteral("zebra"), QStringLiteral("apple")};

    // Two models from the same input: one has a group shown before any list is read, the other
    // reads all groups first.
    const FIAPRecordsReviewModel shownFirst(status, audit);
    // Both chosen ids match groups, so reconciling keeps them unchanged.
    EXPECT_EQ(shownFirst.reconcileSelections(chosen), chosen);
    EXPECT_EQ(salonsOf(shownFirst.shownEligibleGroup(QStringLiteral("zebra"))->records), newestFirst);
    EXPECT_EQ(salonsOf(shownFirst.shownExcludedGroup(QStringLiteral("apple"))->records), newestFirst);

    const FIAPRecordsReviewModel readWhole(status, audit);
    for (const FIAPImageRecordGroup &group : readWhole.eligibleGroups())
        EXPECT_EQ(salonsOf(group.records), newestFirst) << group.id.toStdString();
    for (const FIAPExcludedImageGroup &group : readWhole.excludedGroups())
        EXPECT_EQ(salonsOf(group.records), newestFirst) << group.id.toStdString();
    EXPECT_EQ(salonsOf(readWhole.shownEligibleGroup(QStringLiteral("apple"))->records), newestFirst);

    const auto idsOf = [](const auto &groups) {
        QStringList ids;
        for (const auto &group : groups)
            ids << group.id + u':' + group.imageTitle + u':' + QString::number(group.records.size());
        return ids;
    };
    // The listed groups of the model read group-first must match the full lists of the other in
    // id, title and record count.
    EXPECT_EQ(idsOf(shownFirst.listedEligibleGroups()), idsOf(readWhole.eligibleGroups()));
    EXPECT_EQ(idsOf(shownFirst.listedExcludedGroups()), idsOf(readWhole.excludedGroups()));
}
