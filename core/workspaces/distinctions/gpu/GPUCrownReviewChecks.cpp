/*
 * Turns a GPU review snapshot into the lines of the review sheet, each a FIAPPreflightCheck that
 * either passes or warns. The three public group builders (applicant, workbook readiness and
 * application rules) call small per-topic checks that judge blanks after trimming. Dates in the
 * lines come from the long date formatter. Closure checks use the review date in the local
 * calendar. Nothing here reads settings; everything comes from the snapshot.
 */
#include "workspaces/distinctions/gpu/GPUCrownReviewChecks.h"

#include <QDate>

#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

namespace GPUCrownReviewChecks {

namespace {

using Status = FIAPPreflightCheckStatus;

bool isBlank(const QString &text)
{
    // Text made only of whitespace counts as blank, the same as empty text.
    return TextServices::trimmed(text).isEmpty();
}

FIAPPreflightCheck countCheck(qint64 count, const QString &phrase)
{
    // A count of zero or below warns and any positive count passes. The line's wording comes from
    // countedText.
    return FIAPPreflightCheck::make(countedText(count, phrase), count < 1 ? Status::warning : Status::pass);
}

QString dateText(const QDateTime &date)
{
    return longDateFormatter().string(date);
}

} // namespace

FIAPPreflightCheck recordedCheck(const QString &label, const QString &value)
{
    if (isBlank(value))
        return FIAPPreflightCheck::make(label + QStringLiteral(" missing"), Status::warning);
    return FIAPPreflightCheck::make(label + QStringLiteral(" recorded"), Status::pass);
}

FIAPPreflightCheck membershipValidityCheck(const GPUCrownApplicationReviewSnapshot &review)
{
    // Without a valid-through date there is nothing to compare, so the line warns without a date.
    if (!review.gpuMembershipValidThrough)
        return FIAPPreflightCheck::make(QStringLiteral("GPU membership valid-through date missing"), Status::warning);
    const QString date = dateText(*review.gpuMembershipValidThrough);
    if (review.isMembershipCurrent)
        return FIAPPreflightCheck::make(QStringLiteral("GPU membership valid through ") + date, Status::pass);
    // The day comparison of the engine, as if the flag were set: a day not yet past is never
    // called expired.
    const bool dayNotPast = GPUEngine::isMembershipCurrent(
        true, UserDefaults::referenceSecondsFromDate(*review.gpuMembershipValidThrough), review.reviewDate);
    // With the flag on and the membership not current, the day must already be past, so that case
    // always reaches the expired line.
    if (!review.isGPUMember && dayNotPast)
        return FIAPPreflightCheck::make(QStringLiteral("GPU membership valid through ") + date, Status::warning);
    return FIAPPreflightCheck::make(QStringLiteral("GPU membership expired on ") + date, Status::warning);
}

FIAPPreflightCheck addressCheck(const GPUCrownApplicationReviewSnapshot &review)
{
    bool hasAddress = false;
    // One non-blank line among the five is enough. For example, only a postcode plus a country
    // passes.
    for (const QString &line : review.addressLines)
        hasAddress = hasAddress || !isBlank(line);
    if (hasAddress && !isBlank(review.country))
        return FIAPPreflightCheck::make(QStringLiteral("Address and country recorded"), Status::pass);
    return FIAPPreflightCheck::make(QStringLiteral("Address or country missing"), Status::warning);
}

FIAPPreflightCheck gpuReferenceCheck(const GPUCrownApplicationReviewSnapshot &review)
{
    const QStringList &names = review.missingGPUReferenceSalonNames;
    if (names.isEmpty())
        return FIAPPreflightCheck::make(QStringLiteral("GPU patronage references recorded for GPU salons"), Status::pass);
    // The count covers every name, but the detail lists at most four. With six salons missing a
    // reference, the text gives the count six and the detail names the first four, joined by ", ".
    return FIAPPreflightCheck::make(countedText(names.size(), QStringLiteral(" GPU-patronised salon"))
                                        + QStringLiteral(" missing GPU reference"),
                                    Status::warning, names.mid(0, 4).join(QStringLiteral(", ")));
}

FIAPPreflightCheck monthClosureCheck(const GPUCrownApplicationReviewSnapshot &review, int month, const QString &message)
{
    // The month is taken from the review date converted to local time. Callers pass 8 for the
    // August closure.
    if (review.reviewDate.toLocalTime().date().month() == month)
        return FIAPPreflightCheck::make(message, Status::warning);
    return FIAPPreflightCheck::make(QStringLiteral("Outside August application closure"), Status::pass);
}

FIAPPreflightCheck yearEndClosureCheck(const GPUCrownApplicationReviewSnapshot &review)
{
    const QDate day = review.reviewDate.toLocalTime().date();
    // Both end days are inside the window. For example, 14 December passes, 15 January warns and
    // 16 January passes.
    if ((day.month() == 12 && day.day() >= 15) || (day.month() == 1 && day.day() <= 15))
        return FIAPPreflightCheck::make(QStringLiteral("Applications are not accepted from 15 December to 15 January"),
                                        Status::warning);
    return FIAPPreflightCheck::make(QStringLiteral("Outside the 15 December to 15 January closure window"), Status::pass);
}

QList<FIAPPreflightCheck> applicantChecks(const GPUCrownApplicationReviewSnapshot &review)
{
    // The first line looks only at the member flag. The date is judged separately by
    // membershipValidityCheck, third in the list.
    return {review.isGPUMember
                ? FIAPPreflightCheck::make(QStringLiteral("GPU membership recorded"), Status::pass)
                : FIAPPreflightCheck::make(QStringLiteral("GPU membership is not marked as current"), Status::warning),
            recordedCheck(QStringLiteral("GPU member ID"), review.gpuMemberID),
            membershipValidityCheck(review),
            recordedCheck(QStringLiteral("Applicant name"), review.applicantName),
            addressCheck(review),
            recordedCheck(QStringLiteral("Email address"), review.email),
            recordedCheck(QStringLiteral("Phone number"), review.phoneNumber)};
}

QList<FIAPPreflightCheck> workbookReadinessChecks(const GPUCrownApplicationReviewSnapshot &review)
{
    FIAPPreflightCheck awards = countCheck(review.awardResultCount, QStringLiteral(" award result"));
    // A zero award count still warns, but its detail explains that awards may not be needed.
    if (review.awardResultCount < 1)
        awards.detail = QStringLiteral("Awards are not required for every Crown level, but check the application evidence.");
    const qint64 notGPU = review.notGPUEvidenceCount;
    const qint64 gpu = review.gpuEvidenceCount;
    // The two Crown lines are informational and always pass.
    return {FIAPPreflightCheck::make(QStringLiteral("Formally held Crown: ") + rawValue(review.formallyHeldCrown), Status::pass),
            FIAPPreflightCheck::make(QStringLiteral("Application target: ") + rawValue(review.requestedCrown), Status::pass),
            countCheck(review.qualifyingResultCount, QStringLiteral(" qualifying result")),
            countCheck(review.qualifyingSalonCount, QStringLiteral(" qualifying salon")),
            countCheck(review.gpuPatronageSalonCount, QStringLiteral(" GPU-patronised salon")),
            countCheck(review.standardInternationalSalonCount, QStringLiteral(" standard international salon")),
            awards,
            countCheck(review.totalGPUPoints, QStringLiteral(" total calculated GPU Crown point")),
            FIAPPreflightCheck::make(countedText(notGPU, QStringLiteral(" NOT-GPU evidence row")) + QStringLiteral(" and ")
                                         + countedText(gpu, QStringLiteral(" GPU evidence row")),
                                     notGPU + gpu < 1 ? Status::warning : Status::pass),
            gpuReferenceCheck(review)};
}

QList<FIAPPreflightCheck> applicationRuleChecks(const GPUCrownApplicationReviewSnapshot &review)
{
    // This line always warns, because the two-levels-a-year rule cannot be checked from stored
    // data.
    return {FIAPPreflightCheck::make(QStringLiteral("Manual check: maximum two Crown levels in one year"), Status::warning,
                                     QStringLiteral("Velorine does not currently store GPU application history, so "
                                                    "confirm this before submitting.")),
            monthClosureCheck(review, 8, QStringLiteral("Applications are not accepted during August")),
            yearEndClosureCheck(review)};
}

} // namespace GPUCrownReviewChecks
