#pragma once

// The check lines of the GPU review sheet, built from its snapshot: the applicant and the GPU
// membership, the workbook's readiness, and the GPU's application rules. Every line passes or
// warns; nothing blocks the workbook. Each build gives the lines fresh identifiers.

#include <QList>
#include <QString>

#include "workspaces/distinctions/shared/FIAPPreflightCheck.h"
#include "workspaces/distinctions/gpu/GPUCrownApplicationReviewSnapshot.h"

namespace GPUCrownReviewChecks {

// "<label> recorded" when the value is not blank, otherwise a warning "<label> missing".
FIAPPreflightCheck recordedCheck(const QString &label, const QString &value);
// Current: "GPU membership valid through <date>". Not current: "GPU membership expired on
// <date>", except with the member flag off and a day not yet past, which warns "GPU membership
// valid through <date>" (the first line already warns about the flag). No date: "… missing".
FIAPPreflightCheck membershipValidityCheck(const GPUCrownApplicationReviewSnapshot &review);
// Passes with one non-blank address line and a non-blank country.
FIAPPreflightCheck addressCheck(const GPUCrownApplicationReviewSnapshot &review);
// Warns with the count of salons missing a reference and the first four names.
FIAPPreflightCheck gpuReferenceCheck(const GPUCrownApplicationReviewSnapshot &review);
// Warns with the message when the review date falls in the month (local calendar).
FIAPPreflightCheck monthClosureCheck(const GPUCrownApplicationReviewSnapshot &review, int month, const QString &message);
// Warns from 15 December to 15 January, both days included (local calendar).
FIAPPreflightCheck yearEndClosureCheck(const GPUCrownApplicationReviewSnapshot &review);

// "Applicant and membership": seven lines.
QList<FIAPPreflightCheck> applicantChecks(const GPUCrownApplicationReviewSnapshot &review);
// "Workbook readiness": ten lines.
QList<FIAPPreflightCheck> workbookReadinessChecks(const GPUCrownApplicationReviewSnapshot &review);
// "Application-rule warnings": three lines.
QList<FIAPPreflightCheck> applicationRuleChecks(const GPUCrownApplicationReviewSnapshot &review);

} // namespace GPUCrownReviewChecks
