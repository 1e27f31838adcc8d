/*
 * Tests GPUCrownReviewChecks, whose static functions turn a GPUCrownApplicationReviewSnapshot into
 * preflight checks. Each check has a message, a pass or warning status and an optional detail.
 * Each test starts from emptyReview, sets the fields it cares about and compares the checks. The
 * checks are flattened into Line values, which leave out the generated id, so whole expected lists
 * can be compared by value.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/gpu/GPUCrownReviewChecks.h"

namespace {

using Status = FIAPPreflightCheckStatus;

// The check's id is left out on purpose: the last test shows that every build makes a new id, so
// comparing full checks could never succeed.
struct Line {
    QString message;
    Status status;
    std::optional<QString> detail;

    bool operator==(const Line &) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing Line
// readably instead of as raw bytes.
void PrintTo(const Line &line, std::ostream *os)
{
    *os << line.message.toStdString() << (line.status == Status::pass ? " [pass]" : " [warning]")
        << (line.detail ? " / " + line.detail->toStdString() : std::string());
}

QList<Line> lines(const QList<FIAPPreflightCheck> &checks)
{
    QList<Line> result;
    for (const FIAPPreflightCheck &check : checks)
        result.append({check.message, check.status, check.detail});
    return result;
}

Line line(const FIAPPreflightCheck &check)
{
    return {check.message, check.status, check.detail};
}

// Five blank address lines match the shape of the review snapshot's address. The fixed review date
// keeps the date-dependent checks the same on every run.
GPUCrownApplicationReviewSnapshot emptyReview()
{
    GPUCrownApplicationReviewSnapshot review;
    review.addressLines = QStringList(5, QString());
    review.reviewDate = utc(2026, 3, 9);
    return review;
}

} // namespace

// Applicant checks always come in this order: membership, member ID, valid-through date, name,
// address, email, phone. Each warns when its field is left at its default.
TEST(GPUCrownReviewChecks, EmptySettingsGiveTheSevenApplicantWarningsInOrder)
{
    const QList<Line> expected{
        {QStringLiteral("GPU membership is not marked as current"), Status::warning, std::nullopt},
        {QStringLiteral("GPU member ID missing"), Status::warning, std::nullopt},
        {QStringLiteral("GPU membership valid-through date missing"), Status::warning, std::nullopt},
        {QStringLiteral("Applicant name missing"), Status::warning, std::nullopt},
        {QStringLiteral("Address or country missing"), Status::warning, std::nullopt},
        {QStringLiteral("Email address missing"), Status::warning, std::nullopt},
        {QStringLiteral("Phone number missing"), Status::warning, std::nullopt}};
    EXPECT_EQ(lines(GPUCrownReviewChecks::applicantChecks(emptyReview())), expected);
}

// Text made only of whitespace (spaces in the ID, a newline in the phone number) counts as
// missing, just as empty text does.
TEST(GPUCrownReviewChecks, RecordedApplicantPassesAndBlanksStillWarn)
{
    GPUCrownApplicationReviewSnapshot review = emptyReview();
    review.isGPUMember = true;
    review.gpuMemberID = QStringLiteral("   ");
    review.applicantName = QStringLiteral("Ann Smith");
    review.email = QStringLiteral("ann@example.org");
    review.phoneNumber = QStringLiteral("\n");
    const QList<Line> applicant = lines(GPUCrownReviewChecks::applicantChecks(review));
    EXPECT_EQ(applicant[0], (Line{QStringLiteral("GPU membership recorded"), Status::pass, std::nullopt}));
    EXPECT_EQ(applicant[1].message, QStringLiteral("GPU member ID missing"));
    EXPECT_EQ(applicant[3], (Line{QStringLiteral("Applicant name recorded"), Status::pass, std::nullopt}));
    EXPECT_EQ(applicant[5].message, QStringLiteral("Email address recorded"));
    EXPECT_EQ(applicant[6].message, QStringLiteral("Phone number missing"));

    // The address passes only when at least one line and the country both have non-blank text.
    // Blank lines alone fail, and so does a street line with a blank country.
    struct AddressCase {
        QStringList lines;
        QString country;
        Status status;
    } addresses[] = {
        {QStringList(5, QStringLiteral(" ")), QStringLiteral("England"), Status::warning},
        {{{}, {}, {}, {}, QStringLiteral("LS1")}, QStringLiteral("England"), Status::pass},
        {{QStringLiteral("1 High St"), {}, {}, {}, {}}, QStringLiteral("  "), Status::warning},
    };
    for (const AddressCase &c : addresses) {
        review.addressLines = c.lines;
        review.country = c.country;
        const FIAPPreflightCheck check = GPUCrownReviewChecks::addressCheck(review);
        EXPECT_EQ(check.status, c.status) << check.message.toStdString();
        EXPECT_EQ(check.message, c.status == Status::pass ? QStringLiteral("Address and country recorded")
                                                          : QStringLiteral("Address or country missing"));
    }
}

// Validity is judged by calendar day. Expiry at 01:00 on the review day (review at 15:00) still
// reads "valid through"; only an earlier day reads "expired on". Only a member marked current
// passes, and a non-member warns even with a date far in the future. Dates are written as day,
// month name and year.
TEST(GPUCrownReviewChecks, MembershipLineNeverCallsADayNotYetPastExpired)
{
    const QDateTime reviewDay = utc(2026, 3, 9, 15, 0);
    struct Case {
        bool isMember;
        bool isCurrent;
        QDateTime validThrough;
        Line expected;
    } cases[] = {
        {true, true, utc(2026, 3, 9, 1, 0), {QStringLiteral("GPU membership valid through 9 March 2026"), Status::pass, {}}},
        {true, false, utc(2026, 3, 8), {QStringLiteral("GPU membership expired on 8 March 2026"), Status::warning, {}}},
        {false, false, utc(2026, 3, 9), {QStringLiteral("GPU membership valid through 9 March 2026"), Status::warning, {}}},
        {false, false, utc(2027, 1, 31), {QStringLiteral("GPU membership valid through 31 January 2027"), Status::warning, {}}},
        {false, false, utc(2026, 3, 8), {QStringLiteral("GPU membership expired on 8 March 2026"), Status::warning, {}}},
    };
    for (const Case &c : cases) {
        GPUCrownApplicationReviewSnapshot review = emptyReview();
        review.reviewDate = reviewDay;
        review.isGPUMember = c.isMember;
        review.isMembershipCurrent = c.isCurrent;
        review.gpuMembershipValidThrough = c.validThrough;
        EXPECT_EQ(line(GPUCrownReviewChecks::membershipValidityCheck(review)), c.expected);
    }
}

// Readiness always yields ten lines in a fixed order. The two Crown lines always pass and name the
// held level and the target, defaulting to "No Crown" and "GPU Crown 1". The count lines warn at
// zero and use the singular at one. The award line carries its detail only at zero, and the
// evidence line passes once either count is non-zero.
TEST(GPUCrownReviewChecks, ReadinessCountsAreSingularAtOneAndWarnBelowOne)
{
    GPUCrownApplicationReviewSnapshot review = emptyReview();
    const QList<Line> none = lines(GPUCrownReviewChecks::workbookReadinessChecks(review));
    const QList<Line> expectedNone{
        {QStringLiteral("Formally held Crown: No Crown"), Status::pass, {}},
        {QStringLiteral("Application target: GPU Crown 1"), Status::pass, {}},
        {QStringLiteral("0 qualifying results"), Status::warning, {}},
        {QStringLiteral("0 qualifying salons"), Status::warning, {}},
        {QStringLiteral("0 GPU-patronised salons"), Status::warning, {}},
        {QStringLiteral("0 standard international salons"), Status::warning, {}},
        {QStringLiteral("0 award results"), Status::warning,
         QStringLiteral("Awards are not required for every Crown level, but check the application evidence.")},
        {QStringLiteral("0 total calculated GPU Crown points"), Status::warning, {}},
        {QStringLiteral("0 NOT-GPU evidence rows and 0 GPU evidence rows"), Status::warning, {}},
        {QStringLiteral("GPU patronage references recorded for GPU salons"), Status::pass, {}}};
    EXPECT_EQ(none, expectedNone);

    review.formallyHeldCrown = GPULevel::crown2;
    review.requestedCrown = GPULevel::crown3;
    review.qualifyingResultCount = 1;
    review.qualifyingSalonCount = 2;
    review.awardResultCount = 1;
    review.totalGPUPoints = 12400;
    review.gpuEvidenceCount = 1;
    // One missing reference turns the last line into a warning that names the salon in its detail.
    review.missingGPUReferenceSalonNames = {QStringLiteral("Alder")};
    const QList<Line> some = lines(GPUCrownReviewChecks::workbookReadinessChecks(review));
    EXPECT_EQ(some[0].message, QStringLiteral("Formally held Crown: GPU Crown 2"));
    EXPECT_EQ(some[1].message, QStringLiteral("Application target: GPU Crown 3"));
    EXPECT_EQ(some[2], (Line{QStringLiteral("1 qualifying result"), Status::pass, {}}));
    EXPECT_EQ(some[3].message, QStringLiteral("2 qualifying salons"));
    EXPECT_EQ(some[6], (Line{QStringLiteral("1 award result"), Status::pass, {}}));
    EXPECT_EQ(some[7].message, QStringLiteral("12400 total calculated GPU Crown points"));
    EXPECT_EQ(some[8], (Line{QStringLiteral("0 NOT-GPU evidence rows and 1 GPU evidence row"), Status::pass, {}}));
    EXPECT_EQ(some[9], (Line{QStringLiteral("1 GPU-patronised salon missing GPU reference"), Status::warning,
                             QStringLiteral("Alder")}));

    // The message counts all six salons, but the detail lists only the first four names, joined by
    // a comma and a space.
    review.missingGPUReferenceSalonNames = {QStringLiteral("Alder"), QStringLiteral("Birch"), QStringLiteral("Cedar"),
                                            QStringLiteral("Damson"), QStringLiteral("Elm"), QStringLiteral("Fir")};
    EXPECT_EQ(line(GPUCrownReviewChecks::gpuReferenceCheck(review)),
              (Line{QStringLiteral("6 GPU-patronised salons missing GPU reference"), Status::warning,
                    QStringLiteral("Alder, Birch, Cedar, Damson")}));
}

// The first rule check is always a manual warning. The second warns during August, and the third
// warns within the year-end window, where both boundary days named in its message count as closed
// and the days just outside do not. The review instant is converted to the local calendar before
// the day is judged, as the last case shows.
TEST(GPUCrownReviewChecks, ClosureWindowsJudgeTheReviewDayInTheLocalCalendar)
{
    struct Case {
        QDateTime reviewDate;
        Status august;
        Status yearEnd;
    } cases[] = {
        {utc(2025, 7, 31), Status::pass, Status::pass},
        {utc(2025, 8, 1), Status::warning, Status::pass},
        {utc(2025, 8, 31), Status::warning, Status::pass},
        {utc(2025, 9, 1), Status::pass, Status::pass},
        {utc(2025, 12, 14), Status::pass, Status::pass},
        {utc(2025, 12, 15), Status::pass, Status::warning},
        {utc(2025, 12, 31), Status::pass, Status::warning},
        {utc(2026, 1, 1), Status::pass, Status::warning},
        {utc(2026, 1, 15), Status::pass, Status::warning},
        {utc(2026, 1, 16), Status::pass, Status::pass},
        // 23:30 UTC on 31 July is 00:30 on 1 August in London summer time.
        {utc(2025, 7, 31, 23, 30), Status::warning, Status::pass},
    };
    for (const Case &c : cases) {
        GPUCrownApplicationReviewSnapshot review = emptyReview();
        review.reviewDate = c.reviewDate;
        const QList<Line> rules = lines(GPUCrownReviewChecks::applicationRuleChecks(review));
        SCOPED_TRACE(c.reviewDate.toString(Qt::ISODate).toStdString());
        // Asserting the size first stops the indexing below from running past a shorter list.
        ASSERT_EQ(rules.size(), 3);
        EXPECT_EQ(rules[0], (Line{QStringLiteral("Manual check: maximum two Crown levels in one year"), Status::warning,
                                  QStringLiteral("Velorine does not currently store GPU application history, so "
                                                 "confirm this before submitting.")}));
        EXPECT_EQ(rules[1].status, c.august);
        EXPECT_EQ(rules[1].message, c.august == Status::warning ? QStringLiteral("Applications are not accepted during August")
                                                                : QStringLiteral("Outside August application closure"));
        EXPECT_EQ(rules[2].status, c.yearEnd);
        EXPECT_EQ(rules[2].message, c.yearEnd == Status::warning
                                        ? QStringLiteral("Applications are not accepted from 15 December to 15 January")
                                        : QStringLiteral("Outside the 15 December to 15 January closure window"));
    }
    // Every build makes fresh identifiers.
    const GPUCrownApplicationReviewSnapshot review = emptyReview();
    // Two builds from the same snapshot must give different ids, so ids cannot be used to match
    // checks across builds.
    EXPECT_NE(GPUCrownReviewChecks::applicationRuleChecks(review)[0].id,
              GPUCrownReviewChecks::applicationRuleChecks(review)[0].id);
}
