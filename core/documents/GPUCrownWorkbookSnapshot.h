#pragma once

// Everything the GPU Crown application workbook shows, gathered by its caller from the records,
// the GPU engine and the photographer's settings. The workbook writes these values as they are:
// it selects, sorts and counts nothing itself.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "engines/GPUEngine.h"

struct GPUCrownWorkbookApplicantSnapshot {
    QString fullName;
    QString surname;
    QString givenNames;
    QString sex;           // "Male", "Female", "Not specified" ...; shown as markers
    QString dateOfBirth;   // already formatted, written unchanged
    QString country;
    QStringList addressLines;
    QString email;
    QString phoneNumber;
    QString gpuMemberID;
    bool isGPUMember = false;
    std::optional<QDateTime> gpuMembershipValidThrough;
    GPULevel formallyHeldCrown = GPULevel::noCrown;
    std::optional<QDateTime> formallyHeldCrownAwardDate;
    QString otherDistinctions;
};

// One evidence row of the sheet "NOT-GPU" or "GPU".
struct GPUCrownEvidenceRecord {
    QString title;
    QString salon;
    qint64 year = 0;
    QString country;
    QString patronage;        // on the sheet "GPU", the salon's GPU patronage number
    QString lowerAwardMarker; // any non-blank text marks an HM, special prize or certificate
    QString topAwardMarker;   // any non-blank text marks a medal, trophy or best work
};

struct GPUCrownWorkbookSnapshot {
    GPUCrownWorkbookApplicantSnapshot applicant;
    GPULevel requestedCrown = GPULevel::noCrown;
    QDateTime applicationDate;
    QList<GPUCrownEvidenceRecord> notGPURecords;
    QList<GPUCrownEvidenceRecord> gpuRecords;
};
