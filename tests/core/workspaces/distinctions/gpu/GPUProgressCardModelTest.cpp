/*
 * Tests GPUProgressCardModel and the free functions beside it. The model is built from the test
 * records' entries and the defaults store. It filters entries to qualifying results, splits titled
 * evidence into NOT-GPU and GPU lists by salon patronage, totals points, and chooses the Crown to
 * request. It then builds review and workbook snapshots that combine these figures with applicant
 * settings read from PhotographerSettings. Settings are read when a model is built, so tests write
 * them before calling card().
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/engines/FederationTestRecords.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"

namespace {

class GPUProgressCardModelTest : public ::testing::Test
{
protected:
    // Builds a new model on every call, so entries or settings added after an earlier call are
    // counted.
    GPUProgressCardModel card() const { return GPUProgressCardModel(records.entries(), defaults); }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    TestRecords records;
};

// The evidence fields that the tests compare, as one text per record.
QStringList describe(const QList<GPUCrownEvidenceRecord> &records)
{
    QStringList lines;
    // Patronage is wrapped in brackets so that empty and whitespace-only references stay visible
    // in the comparison.
    for (const GPUCrownEvidenceRecord &record : records)
        lines.append(QStringList{record.title, record.salon, QString::number(record.year), record.country,
                                 QLatin1Char('[') + record.patronage + QLatin1Char(']'), record.lowerAwardMarker,
                                 record.topAwardMarker}
                         .join(QLatin1Char('|')));
    return lines;
}

} // namespace

// Six of the nine entries qualify. The national salon, the pending status and the lower-case
// "acceptance" are excluded, which shows that status matching is case-sensitive. The untitled
// acceptance qualifies but is missing from both evidence lists, so evidence needs a title, which
// falls back to the image title with whitespace trimmed. Each list is sorted by title, and the
// country text is kept exactly as stored.
TEST_F(GPUProgressCardModelTest, EvidenceListsKeepInternationalTitledResultsSortedAndSplitByPatronage)
{
    SalonModel *northernA = records.salon({.name = QStringLiteral("Northern Lights"), .countryValue = QStringLiteral("norway"),
                                           .closingDate = utc(2024, 3, 1), .iaapTypeValue = QStringLiteral("International"),
                                           .hasGPUPatronage = true, .gpuReference = QStringLiteral("  ")});
    SalonModel *northernB = records.salon({.name = QStringLiteral("Northern Lights"), .countryValue = QStringLiteral("Norway"),
                                           .resultsDate = utc(2024, 6, 1), .iaapTypeValue = QStringLiteral("International"),
                                           .hasGPUPatronage = true});
    SalonModel *alder = records.salon({.name = QStringLiteral("alder open"), .countryValue = QStringLiteral("Wales"),
                                       .judgingDate = utc(2023, 5, 1), .iaapTypeValue = QStringLiteral("International")});
    SalonModel *national = records.salon({.name = QStringLiteral("Home Counties"), .closingDate = utc(2022, 1, 1),
                                          .iaapTypeValue = QStringLiteral("National"), .hasGPUPatronage = true});
    ImageModel *heron = records.image(QStringLiteral(" Heron "));
    ImageModel *blank = records.image(QStringLiteral("  "));
    records.entry({.submittedTitle = QStringLiteral("Zebra"), .statusValue = QStringLiteral("Trophy"), .salon = northernA});
    records.entry({.statusValue = QStringLiteral("Certificate"), .image = heron, .salon = northernA});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .image = blank, .salon = northernB});
    records.entry({.submittedTitle = QStringLiteral("Moth"), .statusValue = QStringLiteral("FIAP Gold Medal"), .salon = northernB});
    records.entry({.submittedTitle = QStringLiteral("Bee"), .statusValue = QStringLiteral("Acceptance"), .salon = alder});
    records.entry({.submittedTitle = QStringLiteral("Wasp"), .statusValue = QStringLiteral("HM (Honourable Mention)"), .salon = alder});
    records.entry({.submittedTitle = QStringLiteral("Home"), .statusValue = QStringLiteral("FIAP Gold Medal"), .salon = national});
    records.entry({.submittedTitle = QStringLiteral("Pending"), .statusValue = QStringLiteral("Pending"), .salon = alder});
    records.entry({.submittedTitle = QStringLiteral("Odd"), .statusValue = QStringLiteral("acceptance"), .salon = alder});

    const GPUProgressCardModel model = card();
    EXPECT_EQ(model.qualifyingEntries().size(), 6);
    // The first list holds salons without GPU patronage; its patronage column reads "NOT GPU". The
    // second list shows each salon's GPU reference text as stored.
    const auto [notGPU, gpu] = model.workbookEvidenceRecords(utc(2026, 2, 1));
    EXPECT_EQ(describe(notGPU), (QStringList{QStringLiteral("Bee|alder open|2023|Wales|[NOT GPU]||"),
                                            QStringLiteral("Wasp|alder open|2023|Wales|[NOT GPU]|HM (Honourable Mention)|")}));
    EXPECT_EQ(describe(gpu), (QStringList{QStringLiteral("Heron|Northern Lights|2024|norway|[  ]|Certificate|"),
                                         QStringLiteral("Moth|Northern Lights|2024|Norway|[]||FIAP Gold Medal"),
                                         QStringLiteral("Zebra|Northern Lights|2024|norway|[  ]||Trophy")}));

    const GPUCrownApplicationReviewSnapshot review = model.makeReviewSnapshot(utc(2026, 2, 1));
    EXPECT_EQ(review.qualifyingResultCount, 6);
    // Two salons share the name "Northern Lights" yet count as two, so salons are counted as
    // records, not by name.
    EXPECT_EQ(review.qualifyingSalonCount, 3);
    EXPECT_EQ(review.gpuPatronageSalonCount, 2);
    EXPECT_EQ(review.standardInternationalSalonCount, 1);
    // The gold medal and the HM; neither the trophy nor the certificate.
    EXPECT_EQ(review.awardResultCount, 2);
    // Both same-named salons are listed, because a reference of only spaces counts as missing.
    EXPECT_EQ(review.missingGPUReferenceSalonNames,
              (QStringList{QStringLiteral("Northern Lights"), QStringLiteral("Northern Lights")}));
    EXPECT_EQ(review.notGPUEvidenceCount, 2);
    EXPECT_EQ(review.gpuEvidenceCount, 3);
    // Doubled at the two GPU salons: trophy 4, certificate 2, acceptance 1, gold 4; then acceptance 1 and HM 2.
    EXPECT_EQ(review.totalGPUPoints, (4 + 2 + 1 + 4) * 2 + 1 + 2);
}

// Missing-reference names appear once per salon, however many entries it has, and sort without
// regard to case. A salon that has a reference is left out.
TEST_F(GPUProgressCardModelTest, OneSalonWithManyEntriesIsListedOnceAndNamesSortIgnoringCase)
{
    SalonModel *cedar = records.salon({.name = QStringLiteral("cedar"), .iaapTypeValue = QStringLiteral("International"), .hasGPUPatronage = true});
    SalonModel *birch = records.salon({.name = QStringLiteral("Birch"), .iaapTypeValue = QStringLiteral("International"), .hasGPUPatronage = true});
    SalonModel *referenced = records.salon({.name = QStringLiteral("Ash"), .iaapTypeValue = QStringLiteral("International"),
                                            .hasGPUPatronage = true, .gpuReference = QStringLiteral("GPU-1")});
    for (SalonModel *salon : {cedar, cedar, cedar, birch, referenced})
        records.entry({.statusValue = QStringLiteral("Acceptance"), .salon = salon});
    EXPECT_EQ(missingGPUReferenceSalonNames(records.entries()), (QStringList{QStringLiteral("Birch"), QStringLiteral("cedar")}));
    EXPECT_EQ(distinctSalonCount(records.entries()), 3);
}

// The year comes from the results date if set, otherwise the judging date, otherwise the closing
// date, otherwise the year of the given time. Closing times late in the UTC evening keep the year
// shown in each case. The file name uses the year of the date passed in.
TEST_F(GPUProgressCardModelTest, EvidenceYearFallsBackFromResultsToJudgingToClosingToNow)
{
    const QDateTime now = utc(2026, 7, 1);
    struct Case {
        SalonModel::Fields fields;
        qint64 year;
    } cases[] = {
        {{.closingDate = utc(2022, 5, 1), .judgingDate = utc(2023, 5, 1), .resultsDate = utc(2024, 5, 1)}, 2024},
        {{.closingDate = utc(2022, 5, 1), .judgingDate = utc(2023, 5, 1)}, 2023},
        {{.closingDate = utc(2022, 5, 1)}, 2022},
        {{}, 2026},
        // Midnight in London on New Year's Day is still 31 December in UTC.
        {{.closingDate = QDateTime(QDate(2023, 12, 31), QTime(23, 30), Qt::UTC)}, 2023},
        {{.closingDate = QDateTime(QDate(2024, 6, 30), QTime(23, 30), Qt::UTC)}, 2024},
    };
    // The cases are not const so that each Fields value can be moved into a new salon.
    for (Case &c : cases)
        EXPECT_EQ(evidenceYear(*records.salon(std::move(c.fields)), now), c.year);
    EXPECT_EQ(suggestedGPUWorkbookFileName(utc(2026, 3, 9)), QStringLiteral("GPU_Crown_Application_2026.xlsx"));
}

// With nothing stored, the applicant fields are blank and the model requests Crown 1 over no held
// Crown. The review address has five lines while the workbook address has six. The sex falls back
// to "Not specified", and both snapshots carry the given time as their date.
TEST_F(GPUProgressCardModelTest, NothingStoredGivesAnEmptyApplicantAndCrownOne)
{
    const GPUProgressCardModel model = card();
    const QDateTime now = utc(2026, 3, 9);
    const GPUCrownApplicationReviewSnapshot review = model.makeReviewSnapshot(now);
    EXPECT_FALSE(review.isGPUMember);
    EXPECT_FALSE(review.gpuMembershipValidThrough);
    EXPECT_FALSE(review.isMembershipCurrent);
    EXPECT_EQ(review.applicantName, QString());
    EXPECT_EQ(review.addressLines, QStringList(5, QString()));
    EXPECT_EQ(review.formallyHeldCrown, GPULevel::noCrown);
    EXPECT_EQ(review.requestedCrown, GPULevel::crown1);
    EXPECT_EQ(review.qualifyingResultCount + review.qualifyingSalonCount + review.awardResultCount + review.totalGPUPoints, 0);
    EXPECT_TRUE(review.missingGPUReferenceSalonNames.isEmpty());
    EXPECT_EQ(review.reviewDate, now);

    const GPUCrownWorkbookSnapshot workbook = model.makeWorkbookSnapshot(now);
    EXPECT_EQ(workbook.requestedCrown, GPULevel::crown1);
    EXPECT_EQ(workbook.applicationDate, now);
    EXPECT_EQ(workbook.applicant.sex, QStringLiteral("Not specified"));
    EXPECT_EQ(workbook.applicant.addressLines, QStringList(6, QString()));
    EXPECT_EQ(workbook.applicant.otherDistinctions, QString());
    EXPECT_TRUE(workbook.notGPURecords.isEmpty() && workbook.gpuRecords.isEmpty());
}

// 15000 points is enough for the model to request Crown 5, and the workbook's other-distinctions
// text then names Crown 5.
TEST_F(GPUProgressCardModelTest, FifteenThousandPointsRequestCrownFiveAgain)
{
    // 1875 gold medals at a GPU salon: 1875 × 8 = 15000.
    SalonModel *salon = records.salon({.iaapTypeValue = QStringLiteral("International"), .hasGPUPatronage = true});
    records.entries(1875, salon, QStringLiteral("FIAP Gold Medal"));
    EXPECT_EQ(card().status().totalPoints, 15000);
    EXPECT_EQ(card().requestedCrown(), GPULevel::crown5);
    EXPECT_EQ(card().makeWorkbookSnapshot(utc(2026, 1, 1)).applicant.otherDistinctions, QStringLiteral("GPU Crown5"));
}

// A blank full name falls back to the given names and surname, each trimmed and joined with one
// space. The member ID and the address lines keep their stored whitespace. The lower-case Crown
// text stored here reads as no held Crown.
TEST_F(GPUProgressCardModelTest, ApplicantSettingsReachBothSnapshotsAsStored)
{
    using namespace PhotographerSettings;
    fullName.write(defaults, QStringLiteral("   "));
    givenNames.write(defaults, QStringLiteral(" Ann Marie "));
    surname.write(defaults, QStringLiteral("Smith "));
    address1.write(defaults, QStringLiteral(" 1 High St"));
    postcode.write(defaults, QStringLiteral("LS1"));
    country.write(defaults, QStringLiteral("England"));
    gpuMemberID.write(defaults, QStringLiteral(" 42 "));
    isGPUMember.write(defaults, true);
    awardedGPUCrownLevel.write(defaults, QStringLiteral("gpu crown 2"));
    gpuValidThrough.write(defaults, utc(2026, 3, 9, 0, 30));
    gpuAwardDate.write(defaults, utc(1998, 4, 1));

    const GPUProgressCardModel model = card();
    const GPUCrownApplicationReviewSnapshot review = model.makeReviewSnapshot(utc(2026, 3, 9, 23, 0));
    EXPECT_EQ(review.applicantName, QStringLiteral("Ann Marie Smith"));
    EXPECT_EQ(review.gpuMemberID, QStringLiteral(" 42 "));
    EXPECT_EQ(review.addressLines, (QStringList{QStringLiteral(" 1 High St"), {}, {}, {}, QStringLiteral("LS1")}));
    EXPECT_EQ(review.formallyHeldCrown, GPULevel::noCrown);
    // A valid-through time of 00:30 keeps the membership current all through that calendar day,
    // but not the next morning.
    EXPECT_TRUE(review.isMembershipCurrent);
    EXPECT_FALSE(model.makeReviewSnapshot(utc(2026, 3, 10, 9, 0)).isMembershipCurrent);

    const GPUCrownWorkbookApplicantSnapshot applicant = model.makeWorkbookSnapshot(utc(2026, 3, 9)).applicant;
    EXPECT_EQ(applicant.fullName, QStringLiteral("Ann Marie Smith"));
    EXPECT_EQ(applicant.givenNames, QStringLiteral(" Ann Marie "));
    EXPECT_EQ(applicant.surname, QStringLiteral("Smith "));
    // The workbook address appends the country as a sixth line, while the review address keeps it
    // out.
    EXPECT_EQ(applicant.addressLines,
              (QStringList{QStringLiteral(" 1 High St"), {}, {}, {}, QStringLiteral("LS1"), QStringLiteral("England")}));
    // A date before 2001 is a date like any other.
    EXPECT_EQ(applicant.formallyHeldCrownAwardDate, utc(1998, 4, 1));

    // A non-blank full name takes precedence over the name parts and is trimmed.
    fullName.write(defaults, QStringLiteral(" Ann Smith "));
    EXPECT_EQ(card().applicantName(), QStringLiteral("Ann Smith"));
}
