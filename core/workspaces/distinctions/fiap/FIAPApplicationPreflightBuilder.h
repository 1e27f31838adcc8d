#pragma once

// The checks of the FIAP application preflight: the applicant's stored details, the eligibility
// for the next target (numbers, submission photographs, the one-year rule) and the evidence. Every
// missing or unusable input becomes a check line; blockers stop the workflow, warnings do not.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "documents/FIAPDossierSupport.h"
#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightPresentation.h"
#include "workspaces/distinctions/shared/FIAPPreflightCheck.h"

class UserDefaults;

struct FIAPApplicationPreflightBuilder {
    // The stored texts as they are (untrimmed).
    QString fullName;
    QString surname;
    QString givenNames;
    QString dateOfBirth;
    QString nationality;
    QString federation;
    QString address1;
    QString city;
    QString postcode;
    QString country;
    QString email;
    QString fiapLifeCardNumber;
    QString fiapProfileNumber;
    FIAPFormSex fiapFormSex = FIAPFormSex::notSpecified;
    QString fiapApplicationCountry;
    FIAPStatus status;
    FIAPAudit audit;
    FIAPDistinction awardedDistinction = FIAPDistinction::none;
    std::optional<QDateTime> awardedDate;
    std::optional<FIAPDistinction> targetDistinction;
    std::optional<QDateTime> earliestApplicationDate;

    // The 15 settings read now and the six values of the presentation. The stored sex is male or
    // female only when it is exactly "Male" or "Female".
    static FIAPApplicationPreflightBuilder make(const UserDefaults &defaults,
                                                const FIAPApplicationPreflightPresentation &presentation);

    // The 15 applicant checks, always all of them.
    QList<FIAPPreflightCheck> applicantChecks() const;
    // The target, its numbers, the submission photographs and the one-year rule at the moment.
    QList<FIAPPreflightCheck> eligibilityChecks(const QDateTime &now) const;
    // The FIAP-valid records, evidence beyond what the official Page C holds, the prior
    // distinction and the validation items to review.
    QList<FIAPPreflightCheck> evidenceChecks() const;

    // "<label> recorded" (pass) when the text is not blank after trimming, else "<label> missing"
    // (blocker).
    static FIAPPreflightCheck textCheck(const QString &label, const QString &value);
    static FIAPPreflightCheck flagCheck(const QString &label, bool isRecorded);
    FIAPPreflightCheck applicationCountryCheck() const;

    // The blockers among the three lists; warnings and passes do not count.
    static qint64 blockerCount(const QList<FIAPPreflightCheck> &applicant, const QList<FIAPPreflightCheck> &eligibility,
                               const QList<FIAPPreflightCheck> &evidence);
    // The summary's headline and sentence for a blocker count.
    static QString summaryHeadline(qint64 blockers);
    static QString summarySentence(qint64 blockers);
};

// The sex on the official form from its stored text: only the exact "Male" and "Female" count.
FIAPFormSex fiapFormSexFromStoredText(const QString &text);
