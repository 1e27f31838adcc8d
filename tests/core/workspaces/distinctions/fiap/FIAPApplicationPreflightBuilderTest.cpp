/*
 * Tests FIAPApplicationPreflightBuilder, which turns stored applicant settings and a
 * FIAPApplicationPreflightPresentation into three lists of checks: applicant, eligibility for a
 * target and evidence. Each check carries a message, an optional detail and a status. The fixture
 * fills the presentation from FIAPEngine::status and FIAPEngine::audit over the career's current
 * entries, plus an optional prior award and its date, then calls make. blockerCount totals
 * blockers over the three lists, and summaryHeadline and summarySentence word the result from that
 * total.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engines/FIAPEngine.h"
#include "support/TestSupport.h"
#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightBuilder.h"

namespace {

// Collects the messages in order, so a whole list can be compared at once.
QStringList messages(const QList<FIAPPreflightCheck> &checks)
{
    QStringList list;
    for (const FIAPPreflightCheck &check : checks)
        list.append(check.message);
    return list;
}

// Puts one list in the first slot with the other two empty; the tests count eligibility and
// evidence lists this way too.
qint64 blockers(const QList<FIAPPreflightCheck> &checks)
{
    return FIAPApplicationPreflightBuilder::blockerCount(checks, {}, {});
}

class FIAPApplicationPreflightBuilderTest : public ::testing::Test
{
protected:
    FIAPApplicationPreflightBuilder builder(std::optional<FIAPDistinction> target, FIAPDistinction awarded = FIAPDistinction::none,
                                            std::optional<QDateTime> awardedDate = std::nullopt)
    {
        // Built afresh on each call, so a builder reflects the entries and settings as they are at
        // that moment.
        FIAPApplicationPreflightPresentation presentation;
        presentation.status = FIAPEngine::status(career.entries, target);
        presentation.audit = FIAPEngine::audit(career.entries);
        presentation.awardedDistinction = awarded;
        presentation.awardedDate = awardedDate;
        presentation.targetDistinction = target;
        // The earliest date is set only when there is both a prior award and its date, one year
        // later. An award without a date leaves it unset, which the undated case relies on.
        if (awarded != FIAPDistinction::none && awardedDate)
            presentation.earliestApplicationDate = awardedDate->addYears(1);
        return FIAPApplicationPreflightBuilder::make(defaults, presentation);
    }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    FIAPApplicationCareer career;
    // Exactly one year after the award used in the waiting-period test, so it falls on the
    // boundary.
    const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
};

} // namespace

TEST_F(FIAPApplicationPreflightBuilderTest, EmptySettingsGiveFifteenApplicantBlockers)
{
    // With empty defaults, all fifteen applicant fields are missing and each one is a blocker.
    const QList<FIAPPreflightCheck> applicant = builder(FIAPDistinction::nfiap).applicantChecks();
    ASSERT_EQ(applicant.size(), 15);
    EXPECT_EQ(blockers(applicant), 15);
    EXPECT_EQ(applicant[4].message, QStringLiteral("FIAP application country missing"));
    EXPECT_EQ(applicant[3].message, QStringLiteral("FIAP form sex missing"));
    for (const FIAPPreflightCheck &check : applicant)
        EXPECT_TRUE(check.message.endsWith(QStringLiteral(" missing"))) << check.message.toStdString();

    FIAPApplicationCareer::fillApplicant(defaults);
    EXPECT_EQ(blockers(builder(FIAPDistinction::nfiap).applicantChecks()), 0);
    // Blank texts and a lower-case sex are missing.
    defaults.setString(QStringLiteral("settings.photographer.city"), QStringLiteral(" \n\t"));
    // A lower-case sex is not accepted, while fillApplicant's "Female" is.
    defaults.setString(QStringLiteral("settings.photographer.fiap.sex"), QStringLiteral("male"));
    const QList<FIAPPreflightCheck> blank = builder(FIAPDistinction::nfiap).applicantChecks();
    EXPECT_EQ(blank[9].message, QStringLiteral("Town / City missing"));
    EXPECT_EQ(blank[3].message, QStringLiteral("FIAP form sex missing"));
    // The two bad fields give two blockers; the other thirteen still pass.
    EXPECT_EQ(blockers(blank), 2);
}

TEST_F(FIAPApplicationPreflightBuilderTest, TheApplicationCountryMustMapToTheOfficialList)
{
    struct Case {
        QString country;
        QString message;
        bool hasDetail;
    };
    // Blank input is only missing and has no detail. Abbreviations, the union name and an unknown
    // place all fail to map and add a detail asking for a federation country. Scotland maps.
    const QList<Case> cases{
        {QStringLiteral("  "), QStringLiteral("FIAP application country missing"), false},
        {QStringLiteral("uk"), QStringLiteral("FIAP application country cannot be mapped safely"), true},
        {QStringLiteral(" U.K. "), QStringLiteral("FIAP application country cannot be mapped safely"), true},
        {QStringLiteral("United Kingdom"), QStringLiteral("FIAP application country cannot be mapped safely"), true},
        {QStringLiteral("Atlantis"), QStringLiteral("FIAP application country cannot be mapped safely"), true},
        {QStringLiteral("Scotland"), QStringLiteral("FIAP application country recorded"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.country.toStdString());
        defaults.setString(QStringLiteral("settings.photographer.fiap.applicationCountry"), c.country);
        // applicationCountryCheck can be read on its own, without building the whole applicant
        // list.
        const FIAPPreflightCheck check = builder(FIAPDistinction::nfiap).applicationCountryCheck();
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.detail.has_value(), c.hasDetail);
        if (c.hasDetail) {
            EXPECT_EQ(*check.detail, QStringLiteral("Choose the explicit FIAP federation country, such as England, Scotland, "
                                                    "Wales or Northern Ireland."));
        }
    }
}

TEST_F(FIAPApplicationPreflightBuilderTest, EligibilityNamesEachShortfallWithItsOwnEnding)
{
    // NFIAP: 25 acceptances, 5 countries, 10 works. 24 results in 4 countries over 9 works.
    career.addWorks(6, 3, 4);
    // The 6 works of 3 and 3 works of 2 give 24 results over 9 works, with the rotation using only
    // the first 4 countries.
    career.addWorks(3, 2, 4);
    const QList<FIAPPreflightCheck> checks = builder(FIAPDistinction::nfiap).eligibilityChecks(now);
    // The target line comes first, then results, countries, works and submission photographs.
    ASSERT_EQ(checks.size(), 5);
    EXPECT_EQ(checks[0].message, QStringLiteral("Application target: Novice FIAP (NFIAP)"));
    EXPECT_EQ(checks[1].message, QStringLiteral("24 qualifying acceptances \u2014 25 required"));
    // Each shortfall's detail gives the gap, with a singular noun when the gap is 1.
    EXPECT_EQ(checks[1].detail, QStringLiteral("1 acceptance needed"));
    EXPECT_EQ(checks[2].message, QStringLiteral("4 countries \u2014 5 required"));
    EXPECT_EQ(checks[2].detail, QStringLiteral("1 country needed"));
    EXPECT_EQ(checks[3].message, QStringLiteral("9 works \u2014 10 required"));
    EXPECT_EQ(checks[3].detail, QStringLiteral("1 work needed"));
    // Works of 3 results in 3 of 4 countries qualify: 6 of 5 is a pass.
    EXPECT_EQ(checks[4].message, QStringLiteral("6 qualifying submission photographs available \u2014 5 required"));
    EXPECT_EQ(checks[4].status, FIAPPreflightCheckStatus::pass);
    // The three shortfalls block; the target line and the passing photograph count do not.
    EXPECT_EQ(blockers(checks), 3);

    // Two single-result works bring the totals to 26 results and 11 works, meeting both counts.
    career.addWorks(1, 1, 4);
    career.addWorks(1, 1, 4);
    const QList<FIAPPreflightCheck> met = builder(FIAPDistinction::nfiap).eligibilityChecks(now);
    // 26 results, 11 works: passes without detail; countries still 2 short would read "countries".
    EXPECT_EQ(met[1].status, FIAPPreflightCheckStatus::pass);
    // A count that passes carries no detail.
    EXPECT_FALSE(met[1].detail);
    EXPECT_EQ(met[3].status, FIAPPreflightCheckStatus::pass);

    // AFIAP against the same career: 75 − 26 = 49 results, 15 − 4 = 11 countries and 20 − 11 = 9
    // works, each gap now with a plural noun.
    const QList<FIAPPreflightCheck> afiap = builder(FIAPDistinction::afiap).eligibilityChecks(now);
    EXPECT_EQ(afiap[1].detail, QStringLiteral("49 acceptances needed"));
    EXPECT_EQ(afiap[2].detail, QStringLiteral("11 countries needed"));
    EXPECT_EQ(afiap[3].detail, QStringLiteral("9 works needed"));
}

TEST_F(FIAPApplicationPreflightBuilderTest, TheOneYearRuleAndTheEndOfTheLadder)
{
    // 200 results over 40 works in 20 countries; the single blocker below shows that only the
    // waiting period is left to block.
    career.addWorks(40, 5, 20);
    const QDateTime award = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    const QList<FIAPPreflightCheck> waiting =
        builder(FIAPDistinction::efiap, FIAPDistinction::afiap, award).eligibilityChecks(now.addSecs(-1));
    EXPECT_EQ(waiting.last().message, QStringLiteral("Waiting period not complete"));
    // Dates read as day, month name and year.
    EXPECT_EQ(waiting.last().detail, QStringLiteral("Minimum waiting period ends 1 June 2026"));
    EXPECT_EQ(blockers(waiting), 1);
    const QList<FIAPPreflightCheck> satisfied =
        builder(FIAPDistinction::efiap, FIAPDistinction::afiap, award).eligibilityChecks(now);
    EXPECT_EQ(satisfied.last().message, QStringLiteral("One-year waiting period satisfied"));
    EXPECT_EQ(satisfied.last().detail, QStringLiteral("Earliest application: 1 June 2026"));
    EXPECT_EQ(blockers(satisfied), 0);

    // A first application has no waiting-period line.
    EXPECT_EQ(builder(FIAPDistinction::nfiap).eligibilityChecks(now).size(), 5);

    // A missing diploma date counts twice.
    const FIAPApplicationPreflightBuilder undated = builder(FIAPDistinction::efiap, FIAPDistinction::afiap);
    const QList<FIAPPreflightCheck> eligibility = undated.eligibilityChecks(now);
    const QList<FIAPPreflightCheck> evidence = undated.evidenceChecks();
    EXPECT_EQ(eligibility.last().message, QStringLiteral("Diploma date required to verify one-year rule"));
    EXPECT_EQ(evidence[1].message, QStringLiteral("Prior awarded FIAP distinction is recorded, but the diploma date is missing"));
    EXPECT_EQ(FIAPApplicationPreflightBuilder::blockerCount({}, eligibility, evidence), 2);

    // With no target after the last rung, the list is this single line, and it blocks.
    const QList<FIAPPreflightCheck> top = builder(std::nullopt, FIAPDistinction::efiapDiamond8, award).eligibilityChecks(now);
    EXPECT_EQ(messages(top), QStringList{QStringLiteral("No further FIAP Category A progression target is available")});
    EXPECT_EQ(blockers(top), 1);
}

TEST_F(FIAPApplicationPreflightBuilderTest, EvidenceChecksCountRecordsAndWarnWithoutBlocking)
{
    // With no entries, the count line shows 0 next to a line noting that a first target needs no
    // prior distinction; exactly one of the two blocks.
    const QList<FIAPPreflightCheck> empty = builder(FIAPDistinction::nfiap).evidenceChecks();
    EXPECT_EQ(messages(empty), (QStringList{QStringLiteral("0 FIAP-valid application records available"),
                                            QStringLiteral("No prior FIAP distinction is required for the selected first "
                                                           "application target")}));
    EXPECT_EQ(blockers(empty), 1);

    // A reference without a year is a validation item.
    ImageModel *work = career.image(QStringLiteral("Lake"));
    // The default reference carries a year and gives a valid record; the second reference has
    // none, so its record is not counted as valid and becomes a validation item.
    career.accept(work, QStringLiteral("France"));
    career.accept(work, QStringLiteral("Spain"), QStringLiteral("Acceptance"), QStringLiteral("no year"));
    const QList<FIAPPreflightCheck> warned = builder(FIAPDistinction::nfiap).evidenceChecks();
    // The list reads: valid-record count, the prior-distinction line, then the validation warning.
    ASSERT_EQ(warned.size(), 3);
    EXPECT_EQ(warned[0].message, QStringLiteral("1 FIAP-valid application records available"));
    EXPECT_EQ(warned[2].message, QStringLiteral("1 FIAP validation item should be reviewed"));
    EXPECT_EQ(warned[2].status, FIAPPreflightCheckStatus::warning);
    EXPECT_EQ(warned[2].detail, QStringLiteral("These records remain visible in the FIAP Records validation list."));
    // A warning does not count as a blocker.
    EXPECT_EQ(blockers(warned), 0);
}

TEST_F(FIAPApplicationPreflightBuilderTest, EvidenceBeyondTheOfficialPageCIsABlockerWithItsNumbers)
{
    // The place of the line that speaks of Page C, if any.
    const auto pageCLine = [](const QList<FIAPPreflightCheck> &checks) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < checks.size(); ++i) {
            if (checks[i].message.contains(QStringLiteral("Page C")))
                return i;
        }
        return std::nullopt;
    };
    // 1500 acceptances: every one fits on the official Page C.
    career.addWorks(150, 10, 20);
    // 150 works of 10 make 1500 acceptances, exactly the limit, and give no line.
    EXPECT_FALSE(pageCLine(builder(FIAPDistinction::nfiap).evidenceChecks()));

    struct Case {
        int extraResults;
        FIAPDistinction target;
        QString message; // empty: no Page C line
        QString detail;
    };
    // The cases run in order on the same career, so each adds to the one before: 1500 + 1 = 1501
    // for NFIAP, then + 9 = 1510 for EFIAP.
    const QList<Case> cases{
        {1, FIAPDistinction::nfiap,
         QStringLiteral("1501 Page C evidence records \u2014 the official Page C holds at most 1500"),
         QStringLiteral("1 record over the limit, so Velorine cannot generate the FIAP dossier")},
        {9, FIAPDistinction::efiap,
         QStringLiteral("1510 Page C evidence records \u2014 the official Page C holds at most 1500"),
         QStringLiteral("10 records over the limit, so Velorine cannot generate the FIAP dossier")},
        // Page C of an award target lists the awards only: acceptances do not count.
        {0, FIAPDistinction::efiapDiamond1, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.target).toStdString());
        // Zero works adds nothing, so the Diamond 1 case sees the same 1510 acceptances and none
        // of them is an award.
        career.addWorks(c.extraResults, 1, 20);
        const FIAPApplicationPreflightBuilder b = builder(c.target);
        const QList<FIAPPreflightCheck> evidence = b.evidenceChecks();
        const std::optional<qsizetype> index = pageCLine(evidence);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(index);
            continue;
        }
        // Right after the count of FIAP-valid records, as a blocker that the summary counts.
        ASSERT_EQ(index, 1);
        const FIAPPreflightCheck &line = evidence[1];
        EXPECT_EQ(line.message, c.message);
        EXPECT_EQ(line.detail, c.detail);
        EXPECT_EQ(line.status, FIAPPreflightCheckStatus::blocker);
    }

    // Without a target there is no Page C to fill.
    EXPECT_FALSE(pageCLine(builder(std::nullopt).evidenceChecks()));
}

TEST(FIAPApplicationPreflightSummary, TheWordsFollowTheBlockerCount)
{
    // Zero blockers gives the complete headline; any other count is written into the headline,
    // with "items" once it is above 1.
    EXPECT_EQ(FIAPApplicationPreflightBuilder::summaryHeadline(0), QStringLiteral("Application preflight complete"));
    EXPECT_EQ(FIAPApplicationPreflightBuilder::summaryHeadline(1),
              QStringLiteral("Application not ready \u2014 1 item require attention"));
    EXPECT_EQ(FIAPApplicationPreflightBuilder::summaryHeadline(15),
              QStringLiteral("Application not ready \u2014 15 items require attention"));
    // The sentence changes only between singular and plural.
    EXPECT_EQ(FIAPApplicationPreflightBuilder::summarySentence(1),
              QStringLiteral("Resolve the blocker before preparing FIAP application files."));
    EXPECT_EQ(FIAPApplicationPreflightBuilder::summarySentence(2),
              QStringLiteral("Resolve the blockers before preparing FIAP application files."));
}
