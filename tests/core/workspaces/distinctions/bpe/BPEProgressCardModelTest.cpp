/*
 * Tests BPEProgressCardModel, which combines the test entries with photographer settings kept in a
 * UserDefaults file inside a temporary folder. Each call to card() builds a new model from the
 * current entries and defaults, so a setting written between calls is seen by the next call. The
 * tests cover choosing the target crown and the preview flag from the stored crown and the career
 * points. They also cover the applicant fields copied into an application snapshot, post-crown
 * (ABPE/FBPE) progress, and which entries count as qualifying.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/engines/FederationTestRecords.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"

namespace {

class BPEProgressCardModelTest : public ::testing::Test
{
protected:
    // A new model on every call; tests call card() again after writing a setting instead of
    // holding on to an older model.
    BPEProgressCardModel card() const { return BPEProgressCardModel(records.entries(), defaults); }

    // All count entries go to a single BPE-patronised salon that closed on 1 April 2025. Their
    // evidence therefore collapses to one grouped row, which is why the snapshot has one evidence
    // row whenever the count is above zero.
    void addAcceptances(int count)
    {
        SalonModel *salon = records.salon({.closingDate = utc(2025, 4, 1), .hasBPEPatronage = true});
        records.entries(count, salon, QStringLiteral("Acceptance"));
    }

    // The folder must be declared before defaults: members are initialised in declaration order,
    // and defaults takes its file path from folder.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    TestRecords records;
};

} // namespace

TEST_F(BPEProgressCardModelTest, TheTargetFollowsTheRecordedCrownAndThePreviewTheCareerPoints)
{
    // The target is one crown above the stored one, and the stored text is matched ignoring case
    // ("bpe2*"). Nothing stored targets BPE1, and a stored BPE5* leaves no target and no snapshot.
    // For a BPE3 target, 99 points is still a preview and 100 is not. For BPE1, 24 points is a
    // preview and 30 is not.
    struct Case {
        QString stored;
        int points;
        std::optional<BPELevel> target;
        bool isPreview;
    } cases[] = {
        {QStringLiteral("BPE2*"), 99, BPELevel::bpe3, true},
        {QStringLiteral("BPE2*"), 100, BPELevel::bpe3, false},
        {QStringLiteral("bpe2*"), 30, BPELevel::bpe1, false},
        {QStringLiteral(""), 24, BPELevel::bpe1, true},
        {QStringLiteral("BPE4*"), 300, BPELevel::bpe5, false},
        {QStringLiteral("BPE5*"), 300, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " " + std::to_string(c.points));
        // Fresh records each round, so acceptances from earlier cases do not add to this case's
        // points.
        records = TestRecords();
        addAcceptances(c.points);
        PhotographerSettings::awardedBPECrownLevel.write(defaults, c.stored);
        const std::optional<BPECrownApplicationPDFSnapshot> snapshot = card().makeApplicationSnapshot(utc(2026, 1, 2));
        EXPECT_EQ(card().applicationTarget(), c.target);
        ASSERT_EQ(snapshot.has_value(), c.target.has_value());
        if (snapshot) {
            EXPECT_EQ(snapshot->target, *c.target);
            EXPECT_EQ(snapshot->isPreview, c.isPreview);
            EXPECT_EQ(snapshot->evidenceRows.size(), c.points > 0 ? 1 : 0);
        }
    }
}

// With no settings and no entries, the target is BPE1 as a preview (0 points). Every applicant
// field is empty, and the applicant date is the instant passed to makeApplicationSnapshot.
TEST_F(BPEProgressCardModelTest, NothingStoredGivesAnEmptyApplicantForCrownOne)
{
    const std::optional<BPECrownApplicationPDFSnapshot> snapshot = card().makeApplicationSnapshot(utc(2026, 1, 2));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->target, BPELevel::bpe1);
    EXPECT_TRUE(snapshot->isPreview);
    EXPECT_EQ(snapshot->applicantName, QString());
    EXPECT_EQ(snapshot->photographicQualifications, QString());
    EXPECT_TRUE(snapshot->addressLines.isEmpty());
    EXPECT_EQ(snapshot->postcode, QString());
    EXPECT_EQ(snapshot->email, QString());
    EXPECT_EQ(snapshot->applicantDate, utc(2026, 1, 2));
}

TEST_F(BPEProgressCardModelTest, AddressLinesAreTrimmedWithoutBlanksOrPostcodeAndNamesStayAsStored)
{
    using namespace PhotographerSettings;
    // Address lines are trimmed, and lines that are empty or only whitespace (address2, region)
    // are dropped. The postcode stays out of them and is carried as its own field. Name settings,
    // by contrast, are returned exactly as written, surrounding spaces included.
    address1.write(defaults, QStringLiteral("  12 High Street  "));
    address2.write(defaults, QString());
    city.write(defaults, QStringLiteral("Leeds"));
    region.write(defaults, QStringLiteral(" "));
    country.write(defaults, QStringLiteral("England"));
    postcode.write(defaults, QStringLiteral("LS1 4AB"));
    fullName.write(defaults, QStringLiteral("  Jo Ann Smith "));
    givenNames.write(defaults, QStringLiteral(" Jo Ann"));
    surname.write(defaults, QStringLiteral("Smith "));
    EXPECT_EQ(card().addressLines(),
              (QStringList{QStringLiteral("12 High Street"), QStringLiteral("Leeds"), QStringLiteral("England")}));
    const BPECrownApplicationPDFSnapshot snapshot = *card().makeApplicationSnapshot(utc(2026, 1, 2));
    EXPECT_EQ(snapshot.applicantName, QStringLiteral("  Jo Ann Smith "));
    EXPECT_EQ(snapshot.postcode, QStringLiteral("LS1 4AB"));
    EXPECT_EQ(card().applicantGivenNames(), QStringLiteral(" Jo Ann"));
    EXPECT_EQ(card().applicantSurname(), QStringLiteral("Smith "));

    // Clearing the full name leaves the snapshot name empty; it is not rebuilt from the given
    // names and surname.
    fullName.write(defaults, QString());
    EXPECT_EQ(card().makeApplicationSnapshot(utc(2026, 1, 2))->applicantName, QString());
}

TEST_F(BPEProgressCardModelTest, PostCrownProgressUsesTheRecordedAwardsAndDates)
{
    using namespace PhotographerSettings;
    // Ten images each get ten entries at one salon, two of them a FIAP Gold Medal. The
    // expectations count all 100 as acceptances, the medals included, as well as 20 awards spread
    // over 10 awarded works.
    SalonModel *salon = records.salon({.closingDate = utc(2025, 4, 1), .hasBPEPatronage = true});
    for (int i = 0; i < 10; ++i) {
        ImageModel *image = records.image(QStringLiteral("W%1").arg(i));
        for (int j = 0; j < 10; ++j)
            records.entry({.statusValue = j < 2 ? QStringLiteral("FIAP Gold Medal") : QStringLiteral("Acceptance"),
                           .image = image, .salon = salon});
    }
    // Holding BPE5* is not enough for ABPE: the prerequisite stays unmet until the BPE5 award date
    // is also recorded.
    awardedBPECrownLevel.write(defaults, QStringLiteral("BPE5*"));
    EXPECT_FALSE(card().postCrownStatus().abpe.prerequisiteMet);
    bpe5AwardDate.write(defaults, utc(2024, 1, 1));
    const BPEPostCrownStatus status = card().postCrownStatus();
    EXPECT_TRUE(status.abpe.prerequisiteMet);
    EXPECT_EQ(status.abpe.acceptanceCount, 100);
    EXPECT_EQ(status.abpe.awardCount, 20);
    EXPECT_EQ(status.abpe.awardedWorkCount, 10);
    EXPECT_FALSE(status.fbpe.prerequisiteMet);

    // A recorded ABPE without its date does not open the FBPE block.
    isABPEAwarded.write(defaults, true);
    EXPECT_FALSE(card().postCrownStatus().fbpe.prerequisiteMet);
    abpeAwardDate.write(defaults, utc(2025, 6, 1));
    EXPECT_TRUE(card().postCrownStatus().fbpe.prerequisiteMet);
}

TEST_F(BPEProgressCardModelTest, OnlyKnownAcceptedResultsAtBPESalonsQualify)
{
    // Only an entry whose status is exactly "Acceptance" at a BPE-patronised salon qualifies.
    // Pending, rejected and lowercase "accepted" results are left out. So are acceptances at a
    // salon without BPE patronage and entries with no salon.
    SalonModel *bpe = records.salon({.hasBPEPatronage = true});
    SalonModel *other = records.salon({});
    EntryModel *accepted = records.entry({.statusValue = QStringLiteral("Acceptance"), .salon = bpe});
    records.entry({.statusValue = QStringLiteral("Pending"), .salon = bpe});
    records.entry({.statusValue = QStringLiteral("Rejected"), .salon = bpe});
    records.entry({.statusValue = QStringLiteral("accepted"), .salon = bpe});
    records.entry({.statusValue = QStringLiteral("Acceptance"), .salon = other});
    records.entry({.statusValue = QStringLiteral("Acceptance")});
    EXPECT_EQ(card().qualifyingEntries(), QList<EntryModel *>{accepted});
}
