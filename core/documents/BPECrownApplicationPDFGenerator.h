#pragma once

// The BPE Crown Award application as a PDF: the upper part of the association's form (the
// template's first page) with the applicant's details in seven text fields and the crown applied
// for written in, the evidence table in two columns running on to further pages, and the
// declaration after the last row.
//
// The generator is stateless: each call reads the template anew, builds the whole document in
// memory and writes it to the chosen file in one atomic step, so a failure leaves any earlier
// file as it was.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "engines/BPEEngine.h"

class PdfFormEditor;
class QPdfDocument;

// What the application shows, fixed when the user asks for the document.
struct BPECrownApplicationPDFSnapshot {
    BPELevel target = BPELevel::noCrown;
    // The eligibility requirements are not yet met: the pages carry preview notes.
    bool isPreview = false;
    QString applicantName;
    QString photographicQualifications;
    QStringList addressLines;
    QString postcode;
    QString email;
    // The date of the application; no page prints it.
    QDateTime applicantDate;
    // Drawn in the order given.
    QList<BPECrownApplicationEvidenceRow> evidenceRows;
};

struct BPECrownApplicationPDFGenerationResult {
    // The file written, as a local path.
    QString outputURL;
    qint64 pageCount = 0;
    qint64 evidenceRowCount = 0;
    // The sum of the acceptances of every evidence row.
    qint64 totalPoints = 0;
    // The fields that hold letters no installed typeface draws, printed as a replacement mark
    // (BPECrownApplicationPDFGenerator::fieldsWithUndrawnLetters).
    QStringList fieldsWithUndrawnLetters;
};

// A failure of the generator; description() is the sentence shown to the user.
class BPECrownApplicationPDFError
{
public:
    enum class Kind {
        cannotWritePDF,     // the finished document gave no bytes; payload: the output path
        templateNotFound,   // the template file is missing
        cannotLoadTemplate, // the template is not a PDF with a first page
        cannotCreatePDF,    // the pages could not be drawn or reopened
        fileWriteFailed,    // writing the output file failed; payload: the file error's description
    };

    static BPECrownApplicationPDFError cannotWritePDF(const QString &path)
    {
        return {Kind::cannotWritePDF, path};
    }
    static BPECrownApplicationPDFError templateNotFound() { return {Kind::templateNotFound, {}}; }
    static BPECrownApplicationPDFError cannotLoadTemplate() { return {Kind::cannotLoadTemplate, {}}; }
    static BPECrownApplicationPDFError cannotCreatePDF() { return {Kind::cannotCreatePDF, {}}; }
    static BPECrownApplicationPDFError fileWriteFailed(const QString &description)
    {
        return {Kind::fileWriteFailed, description};
    }

    Kind kind() const { return m_kind; }
    const QString &payload() const { return m_payload; }
    QString description() const;

    friend bool operator==(const BPECrownApplicationPDFError &,
                           const BPECrownApplicationPDFError &) = default;

private:
    BPECrownApplicationPDFError(Kind kind, QString payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind;
    QString m_payload;
};

// The form template, opened: its bytes, the document that renders its pages, and the exact media
// box of its first page.
struct BPECrownApplicationPDFTemplate {
    QByteArray bytes;
    std::shared_ptr<QPdfDocument> document;
    QRectF mediaBox;
};

namespace BPECrownApplicationPDFGenerator {

// Rows of one page's evidence table and how many rows fill one of its two columns.
struct EvidencePageLayout {
    QList<BPECrownApplicationEvidenceRow> rows;
    qint64 rowsPerColumn = 0;
};

// Where the application keeps the form template among its resources.
QString templateResourcePath();

// Reads and opens the template at `path` (the bundled one by default). Nothing, with
// templateNotFound or cannotLoadTemplate in `error`, when it is missing, is not a PDF, has no first
// page or is too large to be a form.
std::optional<BPECrownApplicationPDFTemplate> loadTemplate(BPECrownApplicationPDFError *error,
                                                           const QString &path = templateResourcePath());

// Cuts the rows into pages: up to 54 on the first (27 a column), up to 72 on each further page
// (36 a column). Never empty: no rows give one empty first page.
QList<EvidencePageLayout> evidencePageLayouts(const QList<BPECrownApplicationEvidenceRow> &rows);

// Adds the seven applicant text fields to page 1, their values at 8.5 points; the photographic
// qualifications shrink to fit their narrow field, down to 5.5 points, and are cut with an
// ellipsis beyond. The media box's lower left corner is the origin of the field rectangles.
void addFormFields(PdfFormEditor &document, const BPECrownApplicationPDFSnapshot &snapshot,
                   const QRectF &mediaBox);

// The fields of the snapshot whose text holds a letter that no installed typeface draws, in the
// order the document shows them: "Name", "Photographic Qualifications", "Address", "Postcode",
// "Email", then "Exhibition", "Year" or "Section" followed by "(evidence row N)", N from 1.
QStringList fieldsWithUndrawnLetters(const BPECrownApplicationPDFSnapshot &snapshot);

// Builds the application and writes it to `outputPath`, replacing any file there. Nothing, with
// the failure in `error`, when the template cannot be read, the document cannot be made or the
// file cannot be written; an earlier file at `outputPath` is then left as it was.
std::optional<BPECrownApplicationPDFGenerationResult>
generate(const BPECrownApplicationPDFSnapshot &snapshot, const QString &outputPath,
         BPECrownApplicationPDFError *error, const QString &templatePath = templateResourcePath());

} // namespace BPECrownApplicationPDFGenerator
