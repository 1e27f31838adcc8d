#pragma once

// What the GPU review sheet checks, fixed by the GPU card at the moment "Generate GPU Crown
// Workbook…" is pressed. Texts are as stored (not trimmed); the sheet judges blanks itself.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "engines/GPUEngine.h"

struct GPUCrownApplicationReviewSnapshot {
    bool isGPUMember = false;
    QString gpuMemberID;
    std::optional<QDateTime> gpuMembershipValidThrough;
    // The member flag is set and the valid-through day is not before the review day.
    bool isMembershipCurrent = false;
    QString applicantName;
    // address1, address2, city, region, postcode: always five, empty ones kept.
    QStringList addressLines;
    QString country;
    QString email;
    QString phoneNumber;
    GPULevel formallyHeldCrown = GPULevel::noCrown;
    GPULevel requestedCrown = GPULevel::crown1;
    qint64 qualifyingResultCount = 0;
    qint64 qualifyingSalonCount = 0;
    qint64 gpuPatronageSalonCount = 0;
    qint64 standardInternationalSalonCount = 0;
    qint64 awardResultCount = 0;
    qint64 totalGPUPoints = 0;
    // GPU-patronised salons with a blank reference, in the case-insensitive order.
    QStringList missingGPUReferenceSalonNames;
    qint64 notGPUEvidenceCount = 0;
    qint64 gpuEvidenceCount = 0;
    QDateTime reviewDate;
};
