/*
 * Checks the PSA star application review sheet. It reads entries for one selected star path, shows
 * calculated progress and evidence checks, and saves a formal award level and optional award date
 * to UserDefaults under per-path keys. The fixture gives each test an empty defaults file in a
 * temporary folder, entries built by pidc and a fixed clock. review builds a new sheet over them,
 * so a second sheet can reread what the first saved. The tests cover the empty state, the rule
 * that a saved level may not exceed the calculated star, storing and clearing, dates either side
 * of 2001, singular evidence texts and the top level.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/engines/FederationTestRecords.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/psa/PSAStarApplicationReview.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// These are the stored keys for the PIDC path, read to see what saveRating wrote.
const QString levelKey = u"settings.photographer.psa.awardedLevel.PIDC"_s;
const QString dateKey = u"settings.photographer.psa.awardDate.PIDC"_s;

class PSAStarApplicationReviewTest : public ::testing::Test
{
protected:
    // count accepted PIDC entries over titleCount titles, spread over salonCount PSA salons.
    void pidc(qint64 count, qint64 titleCount, qint64 salonCount = 1)
    {
        // Titles cycle with i % titleCount and salons with i % salonCount, so count 36 with
        // titleCount 12 gives three acceptances of each of twelve titles.
        QList<SalonModel *> salons;
        for (qint64 i = 0; i < salonCount; ++i)
            salons.append(records.salon({.hasPSAPatronage = true}));
        for (qint64 i = 0; i < count; ++i) {
            records.entry({.submittedTitle = u"Title %1"_s.arg(i % titleCount),
                           .psaDivisionValue = u"PID"_s,
                           .psaStarPathValue = u"PIDC"_s,
                           .statusValue = u"Acceptance"_s,
                           .salon = salons.at(i % salonCount)});
        }
    }

    PSAStarApplicationReview review(PSAStarPath path = PSAStarPath::pidColour)
    {
        // The clock lambda returns the fixture's now, so a draft with no stored date starts at a
        // known time.
        return PSAStarApplicationReview(records.entries(), path, defaults, [this] { return now; });
    }

    QStringList messages(const QList<FIAPPreflightCheck> &checks) const
    {
        QStringList result;
        for (const FIAPPreflightCheck &check : checks)
            result.append(check.message);
        return result;
    }

    QTemporaryDir folder;
    // The defaults live in a file in the temporary folder, so ratings persist between sheets
    // within a test and every test starts empty.
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
    TestRecords records;
    QDateTime now = utc(2026, 5, 4, 9, 30);
};

} // namespace

TEST_F(PSAStarApplicationReviewTest, WithNothingStoredOrRecordedItWarnsAndCannotSaveAStar)
{
    PSAStarApplicationReview sheet = review();
    EXPECT_EQ(sheet.selectedPath(), PSAStarPath::pidColour);
    // With nothing stored the draft level is none, and the draft date defaults to the clock's now.
    EXPECT_EQ(PSAStarApplicationReview::label(sheet.draftAwardedLevel()), u"No formal award"_s);
    EXPECT_FALSE(sheet.hasAwardDate());
    EXPECT_EQ(sheet.draftAwardDate(), now);
    EXPECT_TRUE(sheet.savedMessage().isEmpty());

    const FIAPPreflightCheck eligibility = sheet.eligibilityCheck();
    EXPECT_EQ(eligibility.message, u"Not yet eligible"_s);
    EXPECT_EQ(eligibility.status, FIAPPreflightCheckStatus::warning);
    EXPECT_EQ(eligibility.detail, u"1 Star \u2014 need 18 acceptances and 6 unique titles"_s);
    const FIAPPreflightCheck formal = sheet.formalAwardCheck();
    EXPECT_EQ(formal.message, u"No formal PSA rating recorded for this path"_s);
    EXPECT_EQ(formal.status, FIAPPreflightCheckStatus::warning);

    EXPECT_EQ(sheet.progressRows(),
              (QList<PSAStarApplicationReview::ProgressRow>{
                  {u"Selected PSA path"_s, u"PID Colour"_s},
                  {u"Calculated current level"_s, u"No Star"_s},
                  {u"Next apparent eligible level"_s, u"1 Star"_s},
                  {u"Next requirement"_s, u"1 Star \u2014 need 18 acceptances and 6 unique titles"_s}}));
    const QList<FIAPPreflightCheck> evidence = sheet.evidenceChecks();
    EXPECT_EQ(messages(evidence),
              QStringList({u"0 qualifying acceptances"_s, u"0 distinct qualifying titles"_s, u"0 qualifying salons"_s,
                           u"0 accepted PSA records missing a usable Star Path"_s,
                           u"0 PSA records with inconsistent or incomplete PSA data"_s}));
    // The three zero counts warn, while zero records missing a path passes and zero inconsistent
    // records carries no detail.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(evidence.at(i).status, FIAPPreflightCheckStatus::warning);
    EXPECT_EQ(evidence.at(3).status, FIAPPreflightCheckStatus::pass);
    EXPECT_EQ(evidence.at(4).detail, std::nullopt);

    // No star is calculated, so even one star cannot be saved.
    sheet.setDraftAwardedLevel(PSAFormalAwardLevel::oneStar);
    EXPECT_TRUE(sheet.isSaveDisabled());
}

TEST_F(PSAStarApplicationReviewTest, SaveIsAllowedUpToTheCalculatedStarAndForClearing)
{
    // 36 acceptances over 12 titles is twice the first star's 18 and 6, which the sheet rates as
    // two stars.
    pidc(36, 12);
    PSAStarApplicationReview sheet = review();
    EXPECT_EQ(sheet.status().currentStar, PSAStarLevel::two);
    EXPECT_EQ(sheet.eligibilityCheck().message, u"Appears eligible to apply for 2 Stars"_s);
    EXPECT_EQ(sheet.eligibilityCheck().status, FIAPPreflightCheckStatus::pass);
    struct Case {
        PSAFormalAwardLevel level;
        bool disabled;
    };
    // Any level up to the calculated two stars may be saved, and so may none, which clears the
    // rating; anything higher is refused.
    for (const Case c : {Case{PSAFormalAwardLevel::oneStar, false}, Case{PSAFormalAwardLevel::twoStars, false},
                         Case{PSAFormalAwardLevel::none, false}, Case{PSAFormalAwardLevel::threeStars, true},
                         Case{PSAFormalAwardLevel::galaxy, true}, Case{PSAFormalAwardLevel::diamond, true}}) {
        SCOPED_TRACE(rawValue(c.level).toStdString());
        sheet.setDraftAwardedLevel(c.level);
        EXPECT_EQ(sheet.isSaveDisabled(), c.disabled);
    }
    // A refused level writes nothing.
    sheet.saveRating();
    // The loop left diamond as the draft, so nothing is stored and no message is shown.
    EXPECT_FALSE(defaults.contains(levelKey));
    EXPECT_TRUE(sheet.savedMessage().isEmpty());
}

TEST_F(PSAStarApplicationReviewTest, SavingStoresTheRatingAndAnotherPathClearsTheMessage)
{
    pidc(36, 12);
    PSAStarApplicationReview sheet = review();
    sheet.setDraftAwardedLevel(PSAFormalAwardLevel::twoStars);
    sheet.saveRating();
    // The level is stored as its display text, and with the date toggle off the date is stored as
    // 0.
    EXPECT_EQ(defaults.value(levelKey).toString(), u"2 Stars"_s);
    EXPECT_EQ(defaults.value(dateKey).toDouble(), 0.0);
    // The message names the path by its short code.
    EXPECT_EQ(sheet.savedMessage(), u"Saved 2 Stars for PIDC."_s);
    EXPECT_EQ(sheet.formalAwardCheck().message, u"Formally awarded: 2 Stars"_s);
    EXPECT_EQ(sheet.formalAwardCheck().status, FIAPPreflightCheckStatus::pass);
    EXPECT_EQ(sheet.formalAwardCheck().detail, std::nullopt);

    // Switching path drops the message and loads that path's stored level: none for nature, two
    // stars again for PIDC.
    sheet.selectPath(PSAStarPath::nature);
    EXPECT_TRUE(sheet.savedMessage().isEmpty());
    EXPECT_EQ(sheet.draftAwardedLevel(), PSAFormalAwardLevel::none);
    sheet.selectPath(PSAStarPath::pidColour);
    EXPECT_EQ(sheet.draftAwardedLevel(), PSAFormalAwardLevel::twoStars);

    // Clearing stores "None" and no date, whatever the toggle says.
    sheet.setDraftAwardedLevel(PSAFormalAwardLevel::none);
    sheet.setHasAwardDate(true);
    sheet.saveRating();
    // Clearing stores the text None, not an absent key, and the date again as 0.
    EXPECT_EQ(defaults.value(levelKey).toString(), u"None"_s);
    EXPECT_EQ(defaults.value(dateKey).toDouble(), 0.0);
    EXPECT_EQ(sheet.savedMessage(), u"Saved No formal award for PIDC."_s);
    EXPECT_EQ(sheet.formalAwardCheck().message, u"No formal PSA rating recorded for this path"_s);
}

TEST_F(PSAStarApplicationReviewTest, AwardDatesSurviveAReloadBeforeTwoThousandAndOneToo)
{
    pidc(18, 6);
    // One date falls after 2001 and one before; the stored number is negative for the earlier, yet
    // both must reload as set dates.
    for (const QDateTime &awarded : {utc(2024, 3, 9), utc(2000, 6, 1)}) {
        SCOPED_TRACE(awarded.toString(Qt::ISODate).toStdString());
        PSAStarApplicationReview sheet = review();
        sheet.setDraftAwardedLevel(PSAFormalAwardLevel::oneStar);
        sheet.setHasAwardDate(true);
        sheet.setDraftAwardDay(awarded.toLocalTime().date());
        // Only the day changes: the time of day of the draft stays.
        EXPECT_EQ(sheet.draftAwardDate().toLocalTime().time(), now.toLocalTime().time());
        sheet.saveRating();
        EXPECT_EQ(defaults.value(dateKey).toDouble() < 0, awarded.date().year() < 2001);

        // A fresh sheet over the same defaults rereads the level and the date.
        PSAStarApplicationReview reloaded = review();
        EXPECT_TRUE(reloaded.hasAwardDate());
        EXPECT_EQ(reloaded.draftAwardDate().toLocalTime().date(), awarded.toLocalTime().date());
        // The certificate detail prints the day, the full month name and the year.
        EXPECT_EQ(reloaded.formalAwardCheck().detail,
                  u"Certificate date: "_s + awarded.toLocalTime().date().toString(u"d MMMM yyyy"_s));
    }

    // A stored level with a date of 0 loads with the toggle off and no certificate date.
    defaults.setInteger(dateKey, 0);
    PSAStarApplicationReview undated = review();
    EXPECT_FALSE(undated.hasAwardDate());
    EXPECT_EQ(undated.formalAwardCheck().detail, std::nullopt);
}

TEST_F(PSAStarApplicationReviewTest, EvidenceCountsAreSingularForOneAndCoverEveryEntry)
{
    // One counted PIDC acceptance, plus one acceptance with a bogus path and one with N/A, all in
    // PSA salons.
    pidc(1, 1);
    SalonModel *psa = records.salon({.hasPSAPatronage = true});
    records.entry({.psaStarPathValue = u"bogus"_s, .statusValue = u"Acceptance"_s, .salon = psa});
    records.entry({.psaStarPathValue = u"N/A"_s, .statusValue = u"Acceptance"_s, .salon = psa});
    PSAStarApplicationReview sheet = review();
    const QList<FIAPPreflightCheck> evidence = sheet.evidenceChecks();
    // Each count of one reads singular.
    EXPECT_EQ(messages(evidence),
              QStringList({u"1 qualifying acceptance"_s, u"1 distinct qualifying title"_s, u"1 qualifying salon"_s,
                           u"1 accepted PSA record missing a usable Star Path"_s,
                           u"1 PSA record with inconsistent or incomplete PSA data"_s}));
    // A nonzero missing-path count makes that check warn, and the inconsistency check gains advice
    // text.
    EXPECT_EQ(evidence.at(3).status, FIAPPreflightCheckStatus::warning);
    EXPECT_EQ(evidence.at(4).detail,
              u"Review missing path values or division/path mismatches before relying on application evidence."_s);

    // Another path: its own progress, the same record-wide counts.
    sheet.selectPath(PSAStarPath::nature);
    // Qualifying salons follow the selected path, so nature has none, while the missing-path count
    // spans all records and stays 1.
    EXPECT_EQ(sheet.qualifyingSalonCount(), 0);
    EXPECT_EQ(sheet.acceptedRecordsMissingStarPath(), 1);
}

TEST_F(PSAStarApplicationReviewTest, FiveStarsReachTheMaximum)
{
    // 288 acceptances over 96 titles in 3 salons is sixteen times the first star's 18 and 6, and
    // the sheet rates it five stars.
    pidc(288, 96, 3);
    PSAStarApplicationReview sheet = review();
    // At the top there is no next level, so both rows say the maximum is reached.
    EXPECT_EQ(sheet.progressRows().at(2).value, u"Maximum Star level reached"_s);
    EXPECT_EQ(sheet.progressRows().at(3).value, u"5 Stars achieved"_s);
    EXPECT_EQ(sheet.qualifyingSalonCount(), 3);
    sheet.setDraftAwardedLevel(PSAFormalAwardLevel::fiveStars);
    // Five stars equals the calculated level, so it may be saved.
    EXPECT_FALSE(sheet.isSaveDisabled());
}
