#pragma once

// The dossier step of a FIAP application: what the official workbook will receive, read from the
// photographer settings each time it is asked, whether a dossier can be generated now, and the
// snapshot and suggested file name for the generator.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "documents/FIAPDossierTypes.h"

class FIAPApplicationEvidenceReview;
class UserDefaults;

class FIAPDossierStep
{
public:
    FIAPDossierStep(const FIAPApplicationEvidenceReview &review, const UserDefaults &defaults);

    // The applicant snapshot from the 17 settings, texts exactly as stored.
    FIAPDossierApplicantSnapshot applicant() const;
    // The 14 rows of the "Application" grid: label and value as stored (the row shows
    // "Not recorded" for a blank value).
    QList<QPair<QString, QString>> applicantRows() const;
    // The six address settings trimmed, blank ones left out.
    QStringList postalAddressLines() const;
    // The 13 required settings present, the sex exactly "Male" or "Female", and an application
    // country that maps to a country and a UN M49 code.
    bool isApplicantReadyForDossier() const;
    // Ready applicant, five selected works with five valid representatives, the target's numbers
    // met and the official template present.
    bool canGenerateDossier(bool hasOfficialWorkbookTemplate) const;
    // "<code>_<given names>_<surname>.xlsx" made safe for a file name; "FIAP_Dossier.xlsx" when
    // every part is blank.
    QString suggestedDossierFileName() const;
    FIAPDossierSnapshot makeDossierSnapshot(const QDateTime &generationDate) const;

private:
    const FIAPApplicationEvidenceReview &m_review;
    const UserDefaults &m_defaults;
};
