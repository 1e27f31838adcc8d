/*
 * Reads the applicant fields from the photographer settings on every call and combines them with
 * the evidence review's selection to decide readiness and to build the generator's snapshot. The
 * step holds only references, so the review and the defaults must outlive it, and each answer
 * reflects their state at the moment of the call. applicant() is the one place that maps settings
 * to snapshot fields; the rows, address lines, readiness test, file name and snapshot all go
 * through it.
 */
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"

#include "documents/FIAPDossierSupport.h"
#include "engines/FIAPEngine.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightBuilder.h"
#include "workspaces/distinctions/shared/SafeFileName.h"

FIAPDossierStep::FIAPDossierStep(const FIAPApplicationEvidenceReview &review, const UserDefaults &defaults)
    : m_review(review), m_defaults(defaults)
{
}

FIAPDossierApplicantSnapshot FIAPDossierStep::applicant() const
{
    namespace P = PhotographerSettings;
    const UserDefaults &d = m_defaults;
    return {.fullName = P::fullName.read(d),
            .surname = P::surname.read(d),
            .givenNames = P::givenNames.read(d),
            .dateOfBirth = P::dateOfBirth.read(d),
            .nationality = P::nationality.read(d),
            .federation = P::federation.read(d),
            .address1 = P::address1.read(d),
            .address2 = P::address2.read(d),
            .city = P::city.read(d),
            .region = P::region.read(d),
            .postcode = P::postcode.read(d),
            .postalCountry = P::country.read(d),
            .email = P::email.read(d),
            .fiapLifeCardNumber = P::fiapLifeCardNumber.read(d),
            .fiapProfileNumber = P::fiapProfileNumber.read(d),
            .fiapApplicationCountry = P::fiapApplicationCountry.read(d),
            .fiapFormSex = fiapFormSexFromStoredText(P::fiapFormSex.read(d))};
}

QList<QPair<QString, QString>> FIAPDossierStep::applicantRows() const
{
    const FIAPDossierApplicantSnapshot a = applicant();
    // Row order is the grid's display order, not the snapshot's field order; the UN code row is
    // derived, showing "Not mapped" when the application country has no official code.
    return {{QStringLiteral("Target distinction"), rawValue(m_review.targetDistinction())},
            {QStringLiteral("Applicant full name"), a.fullName},
            {QStringLiteral("Given name(s)"), a.givenNames},
            {QStringLiteral("Surname"), a.surname},
            {QStringLiteral("FIAP form sex"), rawValue(a.fiapFormSex)},
            {QStringLiteral("FIAP application country"), a.fiapApplicationCountry},
            {QStringLiteral("UN Code"),
             FIAPDossierGenerator::officialCountryCode(a.fiapApplicationCountry).value_or(QStringLiteral("Not mapped"))},
            {QStringLiteral("Nationality"), a.nationality},
            {QStringLiteral("Recognised photographic federation"), a.federation},
            {QStringLiteral("Date of birth"), a.dateOfBirth},
            {QStringLiteral("Email"), a.email},
            {QStringLiteral("Postal country"), a.postalCountry},
            {QStringLiteral("FIAP Life Card number"), a.fiapLifeCardNumber},
            {QStringLiteral("FIAP Personal Profile / FP number"), a.fiapProfileNumber}};
}

QStringList FIAPDossierStep::postalAddressLines() const
{
    const FIAPDossierApplicantSnapshot a = applicant();
    QStringList lines;
    // Lines stay in postal order, street to country; e.g. with address2 and region blank, four
    // lines remain.
    for (const QString &text : {a.address1, a.address2, a.city, a.region, a.postcode, a.postalCountry}) {
        const QString line = TextServices::trimmed(text);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

bool FIAPDossierStep::isApplicantReadyForDossier() const
{
    const FIAPDossierApplicantSnapshot a = applicant();
    // address2 and region are the only address texts allowed blank; whitespace-only text counts as
    // blank.
    for (const QString &text : {a.fullName, a.surname, a.givenNames, a.dateOfBirth, a.nationality, a.federation, a.address1,
                                a.city, a.postcode, a.postalCountry, a.email, a.fiapLifeCardNumber, a.fiapProfileNumber}) {
        if (TextServices::trimmed(text).isEmpty())
            return false;
    }
    if (a.fiapFormSex == FIAPFormSex::notSpecified)
        return false;
    // The country name must resolve unambiguously and also have an official code; either failing
    // makes the applicant not ready.
    if (!FIAPDossierGenerator::unambiguousCountryName(a.fiapApplicationCountry))
        return false;
    return FIAPDossierGenerator::officialCountryCode(a.fiapApplicationCountry).has_value();
}

bool FIAPDossierStep::canGenerateDossier(bool hasOfficialWorkbookTemplate) const
{
    // Exactly five, not at least five: a sixth selected work or representative also blocks
    // generation.
    return isApplicantReadyForDossier() && m_review.selectedSubmissionWorks().size() == 5
        && m_review.submissionRepresentatives().size() == 5 && m_review.isEvidenceRequirementMet()
        && hasOfficialWorkbookTemplate;
}

QString FIAPDossierStep::suggestedDossierFileName() const
{
    const FIAPDossierApplicantSnapshot a = applicant();
    // The parts go in as target code, given names, surname; an empty stem falls back to the
    // generic name.
    const QString stem = safeFileNameStem({shortCode(m_review.targetDistinction()), a.givenNames, a.surname});
    return (stem.isEmpty() ? QStringLiteral("FIAP_Dossier") : stem) + QStringLiteral(".xlsx");
}

FIAPDossierSnapshot FIAPDossierStep::makeDossierSnapshot(const QDateTime &generationDate) const
{
    // Assembled field by field from the review and the settings at the moment of the call; the
    // generation date is the caller's instant, not read here.
    FIAPDossierSnapshot snapshot;
    snapshot.targetDistinction = m_review.targetDistinction();
    snapshot.applicant = applicant();
    snapshot.selectedSubmissionWorks = m_review.selectedSubmissionWorks();
    snapshot.submissionRepresentatives = m_review.submissionRepresentatives();
    snapshot.evidenceRecords = m_review.qualifyingRecords();
    snapshot.targetProgress = m_review.status().targetProgress;
    snapshot.generationDate = generationDate;
    return snapshot;
}
