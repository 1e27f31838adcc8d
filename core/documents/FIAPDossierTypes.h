#pragma once

// The values handed to the FIAP dossier generator and the result it gives back.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "documents/FIAPDossierGeneratorError.h"
#include "documents/FIAPDossierSupport.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPRequirement.h"
#include "engines/FIAPResultRecord.h"
#include "engines/FIAPStatus.h"

// The applicant's fields of the official form.
struct FIAPDossierApplicantSnapshot {
    QString fullName{};
    QString surname{};
    QString givenNames{};
    QString dateOfBirth{}; // dd/mm/yyyy
    QString nationality{};
    QString federation{}; // the recognised photographic federation
    QString address1{};
    QString address2{};
    QString city{};
    QString region{};
    QString postcode{};
    QString postalCountry{};
    QString email{};
    QString fiapLifeCardNumber{};
    QString fiapProfileNumber{};
    QString fiapApplicationCountry{};
    FIAPFormSex fiapFormSex = FIAPFormSex::notSpecified;
};

// The salon result chosen to represent a submitted photograph on Page A.
struct FIAPDossierSubmissionRepresentative {
    QString imageID{};
    FIAPResultRecord record;
};

struct FIAPDossierSnapshot {
    FIAPDistinction targetDistinction = FIAPDistinction::nfiap;
    FIAPDossierApplicantSnapshot applicant;
    // The five submitted photographs, in Page A order.
    QList<FIAPApplicationEligibleWork> selectedSubmissionWorks;
    QList<FIAPDossierSubmissionRepresentative> submissionRepresentatives;
    // The qualifying results for Page C: at least one and at most pageCEvidenceRowLimit.
    QList<FIAPResultRecord> evidenceRecords;
    std::optional<FIAPRequirementProgress> targetProgress;
    QDateTime generationDate;
};

// One result as the dossier writes it: the values of its entry and salon copied, so that the
// dossier is written apart from the records (on another thread) from these alone.
struct FIAPDossierResult {
    QString entryID{};
    QString imageID{};
    QString imageTitle{};
    // The salon's name; empty without a salon.
    QString salonName{};
    // The FIAP award's result text; empty for every other result.
    QString awardText{};
    Country country{QString()};
    QString patronageReference{};
};

// The snapshot reduced to the plain values the dossier writes (FIAPDossierGenerator::contentOf).
struct FIAPDossierContent {
    FIAPDistinction targetDistinction = FIAPDistinction::nfiap;
    FIAPDossierApplicantSnapshot applicant;
    struct Submission {
        QString imageTitle{};
        // The result chosen to represent it; none when the snapshot names none.
        std::optional<FIAPDossierResult> representative;
    };
    // The five submitted photographs, in Page A order.
    QList<Submission> submissions;
    QList<FIAPDossierResult> evidenceRecords;
    QDateTime generationDate;
};

struct FIAPDossierGenerationResult {
    QString outputPath{};
    // The number of evidence records written on Page C.
    qint64 pageCRowCount = 0;
};
