/*
 * Builds the texts and rows the BPE review sheet shows, reading the snapshot without changing it.
 * Rows come in a fixed order. The application rows are derived through crownCode,
 * totalQualifyingPoints and qualificationStatus, and suggestedFileName reuses crownCode for the
 * first part of the name.
 */
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"

#include "workspaces/distinctions/shared/SafeFileName.h"

namespace BPEApplicationReview {

QString crownCode(BPELevel level)
{
    switch (level) {
    case BPELevel::noCrown: return QStringLiteral("No Crown");
    case BPELevel::bpe1: return QStringLiteral("BPE1");
    case BPELevel::bpe2: return QStringLiteral("BPE2");
    case BPELevel::bpe3: return QStringLiteral("BPE3");
    case BPELevel::bpe4: return QStringLiteral("BPE4");
    case BPELevel::bpe5: return QStringLiteral("BPE5");
    }
    // Reached only for a value outside the listed levels; it gives an empty code.
    return {};
}

QList<LabelledValue> applicantRows(const BPECrownApplicationPDFSnapshot &snapshot)
{
    return {{QStringLiteral("Name"), snapshot.applicantName},
            {QStringLiteral("Photographic Qualifications"), snapshot.photographicQualifications},
            {QStringLiteral("Address"), snapshot.addressLines.join(QStringLiteral(", "))},
            {QStringLiteral("Postcode"), snapshot.postcode},
            {QStringLiteral("Email"), snapshot.email}};
}

QList<LabelledValue> applicationRows(const BPECrownApplicationPDFSnapshot &snapshot)
{
    return {{QStringLiteral("Crown Award applied for"), crownCode(snapshot.target)},
            {QStringLiteral("Total qualifying points"), QString::number(totalQualifyingPoints(snapshot))},
            {QStringLiteral("Qualification status"), qualificationStatus(snapshot)},
            {QStringLiteral("Grouped evidence rows"), QString::number(snapshot.evidenceRows.size())}};
}

qint64 totalQualifyingPoints(const BPECrownApplicationPDFSnapshot &snapshot)
{
    // The points are the acceptances themselves: rows with 3, 5 and 2 acceptances total 10.
    qint64 total = 0;
    for (const BPECrownApplicationEvidenceRow &row : snapshot.evidenceRows)
        total += row.acceptances;
    return total;
}

QString qualificationStatus(const BPECrownApplicationPDFSnapshot &snapshot)
{
    // Only isPreview decides the text; the points total is not compared here, so a snapshot that
    // is not a preview always reads "Eligibility threshold met".
    if (!snapshot.isPreview)
        return QStringLiteral("Eligibility threshold met");
    // For a preview, the target's required points come from requiredPoints: "Current records do
    // not yet meet 50 points" when it returns 50.
    return QStringLiteral("Current records do not yet meet ") + QString::number(requiredPoints(snapshot.target))
        + QStringLiteral(" points");
}

QString previewLine()
{
    return QStringLiteral("PREVIEW — eligibility requirements not yet met");
}

QString noEvidenceText()
{
    return QStringLiteral("No qualifying BPE evidence rows.");
}

QString generatedHeading(bool isPreview)
{
    return isPreview ? QStringLiteral("BPE application preview prepared") : QStringLiteral("BPE application prepared");
}

QString generatedNote(bool isPreview)
{
    return isPreview ? QStringLiteral("Velorine has populated the form from your current BPE records. The eligibility "
                                      "requirements for this Crown Award have not yet been met.")
                     : QStringLiteral("Velorine has populated the application from your recorded BPE results. Please "
                                      "review the personal and administrative details before submission.");
}

QString undrawnLettersNote(const QStringList &fields)
{
    // An empty list gives an empty string rather than a sentence naming no fields.
    if (fields.isEmpty())
        return {};
    return QStringLiteral("No typeface on this computer draws some letters of ") + fields.join(QStringLiteral(", ")) +
           QStringLiteral(": the PDF shows the mark \uFFFD in their place.");
}

QString alertTitle()
{
    return QStringLiteral("BPE application could not be prepared");
}

QString suggestedFileName(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                          const QString &surname)
{
    // A final application passes an empty second part instead of "Preview"; safeFileNameStem makes
    // all four parts safe for a file name.
    QString stem = safeFileNameStem({crownCode(snapshot.target),
                                     snapshot.isPreview ? QStringLiteral("Preview") : QString(), givenNames, surname});
    // When nothing is left of the stem, the fixed name is used, so the suggestion is never just
    // ".pdf".
    if (stem.isEmpty())
        stem = QStringLiteral("BPE_Crown_Application");
    return stem + QStringLiteral(".pdf");
}

} // namespace BPEApplicationReview
