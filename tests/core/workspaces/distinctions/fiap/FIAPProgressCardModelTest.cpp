/*
 * Checks the FIAP progress card: the model reads the awarded distinction, diploma date and first
 * target from user defaults when used, and figures(now) turns them and the career's entries into
 * status texts, metric rows, an optional work row and counts row, and a preflight presentation. A
 * small fixture builds a new card for each figures call, so every case sees the store as it was
 * just set. The cases trace target choice, the one-year waiting period, the order of status rules,
 * the top of the ladder, capped records, and that an evaluation handed in from outside changes
 * nothing.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "engines/FIAPEngine.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/fiap/FIAPProgressCardModel.h"

TEST(FIAPProgressCardModel, NeverWrittenSettingsReadTheirDefaultsAndTheReviewStartsOnEligible)
{
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    int presented = 0;
    // The presenter closure only counts calls; neither building the card nor reading it may
    // present anything.
    FIAPProgressCardModel card({}, [&](const FIAPApplicationPreflightPresentation &) { ++presented; }, navigation, defaults);
    EXPECT_EQ(card.awardedFIAPDistinctionRawValue(), QStringLiteral("No Distinction"));
    EXPECT_EQ(card.awardedFIAPDateInterval(), 0.0);
    EXPECT_EQ(card.firstFIAPApplicationTargetRawValue(), QStringLiteral("Novice FIAP (NFIAP)"));
    EXPECT_EQ(card.selectedReviewTab(), FIAPEmbeddedReviewTab::eligible);
    EXPECT_FALSE(card.isEditingAwardDetails());
    EXPECT_EQ(card.targetDistinction(), FIAPDistinction::nfiap);
    // Reading the defaults does not write them into the store.
    EXPECT_FALSE(defaults.contains(QStringLiteral("settings.photographer.fiap.awardedDistinction")));
    EXPECT_EQ(presented, 0);

    // Written after the card was built: the card reads the store when asked, so the target moves
    // from NFIAP to EFIAP, the step after AFIAP.
    defaults.setString(QStringLiteral("settings.photographer.fiap.awardedDistinction"), rawValue(FIAPDistinction::afiap));
    EXPECT_EQ(card.targetDistinction(), FIAPDistinction::efiap);

    card.openImage(QStringLiteral("img"));
    // Opening an image goes through the shared navigation state, which records the id and switches
    // to the images section.
    EXPECT_EQ(navigation.requestedImageID(), QStringLiteral("img"));
    EXPECT_EQ(navigation.selectedSection(), AppSection::images);
}


namespace {

const QString awardedKey = QStringLiteral("settings.photographer.fiap.awardedDistinction");
const QString dateKey = QStringLiteral("settings.photographer.fiap.awardDate");
const QString firstTargetKey = QStringLiteral("settings.photographer.fiap.firstApplicationTarget");

// Builds a local wall-clock time and converts it to UTC, so expected dates are written as local
// times; the time defaults to noon.
QDateTime local(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
}

class FIAPProgressCardFiguresTest : public ::testing::Test
{
protected:
    // Builds a new card on each call so it reads the defaults and career as they stand; now
    // defaults to noon on 1 June 2026, local time.
    FIAPProgressCardFigures figures(const QDateTime &now = local(2026, 6, 1))
    {
        FIAPProgressCardModel card(career.entries, {}, navigation, defaults);
        return card.figures(now);
    }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    FIAPApplicationCareer career;
};

} // namespace

TEST_F(FIAPProgressCardFiguresTest, NothingStoredShowsTheFirstTargetAndNoOptionalRows)
{
    const FIAPProgressCardFigures f = figures();
    EXPECT_EQ(f.awardedDistinctionText, QStringLiteral("None recorded"));
    EXPECT_FALSE(f.awardedDistinctionDetailText);
    EXPECT_EQ(f.awardButtonTitle, QStringLiteral("Record FIAP Award\u2026"));
    EXPECT_EQ(f.nextTargetText, QStringLiteral("Novice FIAP (NFIAP)"));
    // With no distinction and the default first target NFIAP, all three NFIAP minimums are still
    // missing.
    EXPECT_EQ(f.applicationStatusText, QStringLiteral("Need 25 acceptances, 5 countries, 10 works"));
    EXPECT_EQ(f.applicationStatusDetailText, QString());
    EXPECT_EQ(f.nextTargetDetailText, QString());
    ASSERT_EQ(f.metrics.size(), 3);
    EXPECT_EQ(f.metrics[0].title, QStringLiteral("Acceptances"));
    EXPECT_EQ(f.metrics[0].valueText(), QStringLiteral("0 / 25"));
    EXPECT_EQ(f.metrics[1].valueText(), QStringLiteral("0 / 5"));
    EXPECT_EQ(f.metrics[2].valueText(), QStringLiteral("0 / 10"));
    EXPECT_FALSE(f.metrics[0].isMet());
    EXPECT_EQ(f.metrics[0].fraction(), 0.0);
    ASSERT_TRUE(f.workRow);
    EXPECT_EQ(f.workRow->title, QStringLiteral("NFIAP submission photographs"));
    EXPECT_EQ(f.workRow->summary, QStringLiteral("5 photographs required \u2014 each \u22652 acceptances in \u22653 countries"));
    EXPECT_EQ(f.workRow->availableText, QStringLiteral("0 qualifying works available"));
    // No work reaches the per-work rule, so the row is not reached and lists none available.
    EXPECT_FALSE(f.workRow->isReached);
    // No counts row without recorded acceptances; the Platinum case below shows one.
    EXPECT_FALSE(f.countsRow);
}

TEST_F(FIAPProgressCardFiguresTest, TheStoredTextsChooseTheNextTarget)
{
    struct Case {
        QString awarded;
        QString firstTarget;
        QString nextTarget;
        QString awardedText;
    };
    // The first target applies only while no known distinction is stored, and it too must be an
    // exact tag: the bare code AFIAP falls back to NFIAP. A stored AFIAP moves the target to EFIAP
    // whatever the first target says.
    const QList<Case> cases{
        {QStringLiteral("No Distinction"), QStringLiteral("Artist FIAP (AFIAP)"), QStringLiteral("Artist FIAP (AFIAP)"),
         QStringLiteral("None recorded")},
        {QStringLiteral("No Distinction"), QStringLiteral("AFIAP"), QStringLiteral("Novice FIAP (NFIAP)"),
         QStringLiteral("None recorded")},
        // A short code is no stored distinction: the first target applies.
        {QStringLiteral("EFIAP"), QStringLiteral("Artist FIAP (AFIAP)"), QStringLiteral("Artist FIAP (AFIAP)"),
         QStringLiteral("None recorded")},
        {QStringLiteral("Artist FIAP (AFIAP)"), QStringLiteral("Artist FIAP (AFIAP)"), QStringLiteral("Excellence FIAP (EFIAP)"),
         QStringLiteral("Artist FIAP (AFIAP)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.awarded.toStdString() + " / " + c.firstTarget.toStdString());
        defaults.setString(awardedKey, c.awarded);
        defaults.setString(firstTargetKey, c.firstTarget);
        const FIAPProgressCardFigures f = figures();
        EXPECT_EQ(f.nextTargetText, c.nextTarget);
        EXPECT_EQ(f.awardedDistinctionText, c.awardedText);
    }
}

TEST_F(FIAPProgressCardFiguresTest, TheWaitingPeriodEndsAtTheStoredTimeOfDayOneCalendarYearLater)
{
    // EFIAP: 200 acceptances, 20 countries, 40 works; every work in 5 countries.
    career.addWorks(40, 5, 20);
    defaults.setString(awardedKey, QStringLiteral("Artist FIAP (AFIAP)"));
    // Award at 14:30 local on 10 Mar 2025, so the waiting period ends at 14:30 on 10 Mar 2026.
    defaults.setDate(dateKey, local(2025, 3, 10, 14, 30));

    // One second before the anniversary the numbers are met but the wait is not; the texts give
    // only the day, so they already read 10 Mar 2026.
    const FIAPProgressCardFigures before = figures(local(2026, 3, 10, 14, 29, 59));
    EXPECT_EQ(before.awardedDistinctionDetailText, QStringLiteral("Diploma: 10 Mar 2025"));
    EXPECT_EQ(before.awardButtonTitle, QStringLiteral("Edit\u2026"));
    EXPECT_EQ(before.applicationStatusText, QStringLiteral("Requirements met \u2014 waiting period not complete"));
    EXPECT_EQ(before.applicationStatusDetailText, QStringLiteral("Eligible from 10 Mar 2026"));
    EXPECT_EQ(before.nextTargetDetailText, QStringLiteral("Earliest: 10 Mar 2026"));

    // At exactly 14:30 the wait is over: the boundary instant itself is eligible, and the status
    // detail clears.
    const FIAPProgressCardFigures at = figures(local(2026, 3, 10, 14, 30));
    EXPECT_EQ(at.applicationStatusText, QStringLiteral("Eligible to apply for EFIAP"));
    EXPECT_EQ(at.applicationStatusDetailText, QString());
    EXPECT_EQ(at.nextTargetDetailText, QStringLiteral("Earliest: 10 Mar 2026"));
    EXPECT_TRUE(at.workRow->isReached);
    EXPECT_EQ(at.workRow->availableText, QStringLiteral("40 qualifying works available \u2713"));
    for (const FIAPDashboardMetric &metric : at.metrics)
        EXPECT_TRUE(metric.isMet());

    // Each call makes a new presentation id, so repeated presentations of the same figures stay
    // distinct.
    const FIAPApplicationPreflightPresentation first = at.preflightPresentation();
    const FIAPApplicationPreflightPresentation second = at.preflightPresentation();
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.awardedDistinction, FIAPDistinction::afiap);
    EXPECT_EQ(first.targetDistinction, FIAPDistinction::efiap);
    EXPECT_EQ(first.earliestApplicationDate, local(2026, 3, 10, 14, 30));
}

TEST(FIAPEarliestApplicationDate, AddsOneCalendarYearKeepingTheLocalTimeOfDay)
{
    struct Case {
        QDateTime award;
        QDateTime earliest;
    };
    // 29 Feb 2024 has no match in 2025, so a year later lands on 28 Feb 2025 at the same 09:15.
    for (const Case &c : {Case{local(2024, 2, 29, 9, 15), local(2025, 2, 28, 9, 15)},
                          Case{local(2025, 3, 10, 14, 30), local(2026, 3, 10, 14, 30)},
                          // Summer time on the award day, winter time a year later is not at stake:
                          // the local clock time is kept across the change.
                          Case{local(2025, 7, 1, 23, 30), local(2026, 7, 1, 23, 30)},
                          Case{local(1998, 5, 4, 8, 0), local(1999, 5, 4, 8, 0)}}) {
        SCOPED_TRACE(c.award.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(fiapEarliestApplicationDate(c.award), c.earliest);
    }
}

TEST_F(FIAPProgressCardFiguresTest, StatusRulesApplyInTheirOrder)
{
    // NFIAP met in numbers (25 acceptances, 5 countries, 10 works) but only four works reach the
    // per-work minimums of 2 acceptances in 3 countries.
    career.addWorks(4, 3, 5);
    // Trace: 4 works of 3 acceptances plus 13 of one give 25 acceptances over 17 works, meeting
    // the NFIAP totals, yet only 4 works meet the per-work rule where 5 are needed, so the status
    // asks for 1 more.
    career.addWorks(13, 1, 5);
    EXPECT_EQ(figures().applicationStatusText, QStringLiteral("Need 1 qualifying application photograph"));
    career.addWorks(1, 3, 5);
    career.addWorks(1, 3, 5);
    // Three more qualifying works bring the total to 7, enough for NFIAP.
    career.addWorks(1, 3, 5);
    // Awarded NFIAP without a date: AFIAP (75, 15, 20) is not met yet, so the numbers come first.
    defaults.setString(awardedKey, QStringLiteral("Novice FIAP (NFIAP)"));
    FIAPProgressCardFigures f = figures();
    EXPECT_TRUE(f.applicationStatusText.startsWith(QStringLiteral("Need ")));
    EXPECT_EQ(f.awardedDistinctionDetailText, QStringLiteral("Diploma date: Not recorded"));
    EXPECT_EQ(f.nextTargetDetailText, QStringLiteral("Diploma date required"));
    EXPECT_EQ(f.applicationStatusDetailText, QString());

    // With the numbers met the missing date is the status.
    career.addWorks(20, 5, 15);
    f = figures();
    EXPECT_EQ(f.applicationStatusText, QStringLiteral("Diploma date required"));

    // A date before 2001 is a date like any other.
    defaults.setDate(dateKey, local(1998, 5, 4));
    // A 1998 diploma is long past its one-year wait, so AFIAP is open at once.
    f = figures();
    EXPECT_EQ(f.awardedDistinctionDetailText, QStringLiteral("Diploma: 4 May 1998"));
    EXPECT_EQ(f.applicationStatusText, QStringLiteral("Eligible to apply for AFIAP"));
}

TEST_F(FIAPProgressCardFiguresTest, TheTopOfTheLadderShowsBareCountsAndNoWorkRow)
{
    // At EFIAP/d8 there is no next target, so the metrics show bare counts: 2 works of 2
    // acceptances give 4 acceptances, 3 countries and 2 works, each counted as met with fraction
    // 1.
    career.addWorks(2, 2, 3, QStringLiteral("FIAP Ribbon"));
    defaults.setString(awardedKey, QStringLiteral("Excellence FIAP Diamond 8 (EFIAP/d8)"));
    defaults.setDate(dateKey, local(2020, 1, 1));
    const FIAPProgressCardFigures f = figures();
    EXPECT_EQ(f.applicationStatusText, QStringLiteral("Maximum recorded FIAP level"));
    EXPECT_EQ(f.nextTargetText, QStringLiteral("Maximum recorded level"));
    EXPECT_EQ(f.nextTargetDetailText, QString());
    EXPECT_FALSE(f.workRow);
    ASSERT_EQ(f.metrics.size(), 3);
    EXPECT_EQ(f.metrics[0].title, QStringLiteral("Acceptances"));
    EXPECT_EQ(f.metrics[0].valueText(), QStringLiteral("4"));
    EXPECT_EQ(f.metrics[1].valueText(), QStringLiteral("3"));
    EXPECT_EQ(f.metrics[2].valueText(), QStringLiteral("2"));
    EXPECT_TRUE(f.metrics[0].isMet());
    EXPECT_EQ(f.metrics[0].fraction(), 1.0);
    // With no next target, the preflight presentation carries no target.
    EXPECT_FALSE(f.preflightPresentation().targetDistinction);
}

TEST_F(FIAPProgressCardFiguresTest, ADiamondTargetCountsAwardsAndCappedRecordsShowTheCountsRow)
{
    defaults.setString(awardedKey, QStringLiteral("Excellence FIAP Platinum (EFIAP/p)"));
    ImageModel *work = career.image(QStringLiteral("Busy"));
    for (int i = 0; i < 12; ++i)
        career.accept(work, QStringLiteral("France"), QStringLiteral("Acceptance"), QStringLiteral("2026/%1").arg(i + 10));
    const FIAPProgressCardFigures f = figures();
    // Towards the Diamond target the first metric counts awards, and the counts row shows 10 of
    // the 12 acceptances as eligible and 2 left out by the application rules.
    EXPECT_EQ(f.metrics[0].title, QStringLiteral("Awards"));
    ASSERT_TRUE(f.countsRow);
    EXPECT_EQ(f.countsRow->recordedText, QStringLiteral("12 recorded acceptances"));
    EXPECT_EQ(f.countsRow->eligibleText, QStringLiteral("10 application eligible"));
    EXPECT_EQ(f.countsRow->excludedText, QStringLiteral("2 excluded by FIAP application rules"));
}

// The Distinctions window hands the card the status and audit it worked out for its summary. The
// card shows them only when they were worked out for the card's own target; any other target's
// would show that target's requirements.
TEST_F(FIAPProgressCardFiguresTest, FiguresHandedAnEvaluationAreThoseTheCardWorksOutItself)
{
    // Joins each metric's title and value so two sets of figures can be compared row by row.
    const auto metricTexts = [](const FIAPProgressCardFigures &f) {
        QStringList texts;
        for (const auto &metric : f.metrics)
            texts.append(metric.title + u' ' + metric.valueText());
        return texts;
    };
    struct Case {
        QString awarded;
        std::optional<FIAPDistinction> evaluatedFor;
    };
    // Two evaluations match the card's own target (NFIAP with nothing awarded, EFIAP after AFIAP)
    // and two do not (EFIAP with nothing awarded, none after AFIAP); both kinds must leave the
    // figures as the card works them out alone.
    const QList<Case> cases{
        {QStringLiteral("No Distinction"), FIAPDistinction::nfiap},
        {QStringLiteral("No Distinction"), FIAPDistinction::efiap},
        {QStringLiteral("Artist FIAP (AFIAP)"), FIAPDistinction::efiap},
        {QStringLiteral("Artist FIAP (AFIAP)"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.awarded.toStdString() + " / " + (c.evaluatedFor ? rawValue(*c.evaluatedFor) : QStringLiteral("none")).toStdString());
        defaults.setString(awardedKey, c.awarded);
        const FIAPTargetEvaluation evaluation{.target = c.evaluatedFor,
                                              .evaluated = FIAPEngine::statusAndAudit(career.entries, c.evaluatedFor)};
        FIAPProgressCardModel card(career.entries, {}, navigation, defaults);
        const FIAPProgressCardFigures own = card.figures(local(2026, 6, 1));
        // The evaluation is passed by pointer; one made for a target other than the card's must
        // not change what is shown.
        const FIAPProgressCardFigures handed = card.figures(local(2026, 6, 1), &evaluation);
        EXPECT_EQ(metricTexts(handed), metricTexts(own));
        EXPECT_EQ(handed.applicationStatusText, own.applicationStatusText);
        EXPECT_EQ(handed.status.records.size(), own.status.records.size());
        EXPECT_EQ(handed.audit.excludedRecords.size(), own.audit.excludedRecords.size());
        EXPECT_EQ(handed.targetProgress.has_value(), own.targetProgress.has_value());
    }
}
