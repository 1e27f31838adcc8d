#pragma once

// What the BPE review sheet shows of a crown application snapshot: the applicant and
// application rows, the evidence texts, the notes after a generation, and the suggested file
// name. The sheet lays these out; nothing here changes the snapshot.

#include <QList>
#include <QString>

#include "documents/BPECrownApplicationPDFGenerator.h"

namespace BPEApplicationReview {

struct LabelledValue {
    QString label;
    // As the snapshot holds it; the row shows "Not recorded" when it is blank.
    QString value;

    bool operator==(const LabelledValue &) const = default;
};

// "No Crown", "BPE1" … "BPE5".
QString crownCode(BPELevel level);

// Name, Photographic Qualifications, Address (lines joined by ", "), Postcode, Email.
QList<LabelledValue> applicantRows(const BPECrownApplicationPDFSnapshot &snapshot);
// Crown Award applied for, Total qualifying points, Qualification status, Grouped evidence rows.
QList<LabelledValue> applicationRows(const BPECrownApplicationPDFSnapshot &snapshot);

// The sum of the evidence rows' acceptances.
qint64 totalQualifyingPoints(const BPECrownApplicationPDFSnapshot &snapshot);
// "Current records do not yet meet <required points> points" for a preview, otherwise
// "Eligibility threshold met".
QString qualificationStatus(const BPECrownApplicationPDFSnapshot &snapshot);

QString previewLine();
QString noEvidenceText();
// The heading and note of the "Generated PDF" section.
QString generatedHeading(bool isPreview);
QString generatedNote(bool isPreview);
// Under the generated note, when some fields hold letters no typeface on this computer draws:
// which fields, and that a replacement mark stands for those letters. Empty when there are none.
QString undrawnLettersNote(const QStringList &fields);
QString alertTitle();

// The crown code, "Preview" for a preview, the given names and the surname, made safe for a file
// name, with ".pdf"; "BPE_Crown_Application.pdf" when nothing is left.
QString suggestedFileName(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                          const QString &surname);

} // namespace BPEApplicationReview
