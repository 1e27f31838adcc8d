/*
 * Builds the BPE Crown application PDF in two passes and writes it to disk. First it draws every
 * page with PdfPageWriter: the upper part of the template on page 1, then the evidence table,
 * continuation headers and declaration using the drawing functions. It then reopens those bytes
 * with PdfFormEditor to restore the template's exact media box on each page, strip document
 * information and add the applicant text fields. The order matters because the fields exist only
 * in the reopened document. Every failure stops the run, fills the optional error and leaves the
 * output file untouched until the final atomic write.
 */
#include "documents/BPECrownApplicationPDFGenerator.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>

#include "documents/BPECrownApplicationPageDrawing.h"
#include "formats/PdfFormEditor.h"
#include "formats/PdfPageWriter.h"
#include "platform/AtomicFile.h"

QString BPECrownApplicationPDFError::description() const
{
    // Each kind maps to one user-facing sentence; only cannotWritePDF and fileWriteFailed use the
    // payload.
    switch (m_kind) {
    case Kind::cannotWritePDF:
        return QStringLiteral("Velorine could not write the BPE application PDF to ") + m_payload + u'.';
    case Kind::templateNotFound:
        return QStringLiteral("Velorine could not find the bundled BPE Crown application PDF template.");
    case Kind::cannotLoadTemplate:
        return QStringLiteral("Velorine could not load the bundled BPE Crown application PDF template.");
    case Kind::cannotCreatePDF: return QStringLiteral("Velorine could not create the BPE application PDF.");
    // The payload here is already a complete sentence from the file error, so it is returned
    // unchanged.
    case Kind::fileWriteFailed: return m_payload;
    }
    // Reached only for a Kind value outside the enumerators; the payload is the best remaining
    // text.
    return m_payload;
}

namespace BPECrownApplicationPDFGenerator {

namespace {

// Rows in one column of the first page's table; the page holds two columns, so 54 rows.
const qint64 firstPageRowsPerColumn = 27;
// Continuation pages start higher, so each column takes 36 rows, 72 a page.
const qint64 laterPageRowsPerColumn = 36;

// A form is a few pages; anything larger is not the template.
const qint64 maximumTemplateBytes = 64 * 1024 * 1024;
// The largest page a PDF may have, in points.
const double maximumPageSide = 14400;

// The value size of every applicant field; fieldsWithUndrawnLetters checks glyphs at this same
// size.
const double formFieldFontSize = 8.5;
// Field height in points, shared by all seven fields.
const double formFieldHeight = 13.6063;
// The qualifications field is narrow: its value shrinks down to this size before it is cut. The
// longest letters the federations give, "EFIAP/d8 GMIAAP GPU Crown5 BPE5 UKICPG-10", fit at 5.7.
const double qualificationsMinimumFontSize = 5.5;

// Callers may pass a null error pointer; the failure is then dropped and only the empty optional
// remains.
void fail(BPECrownApplicationPDFError *error, const BPECrownApplicationPDFError &value)
{
    if (error)
        *error = value;
}

// The third address field: every line from the third on that holds more than white space, as
// written, joined with ", ".
QString remainingAddressLines(const QStringList &lines)
{
    // Example: ["1 High St", "Town", "", "County", "  "] gives "County"; the first two lines have
    // their own fields, and kept lines are not trimmed.
    QStringList kept;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            kept.append(lines[i]);
    }
    return kept.join(QStringLiteral(", "));
}

// Whether the last page's declaration would run into its footer note: then it gets a page of
// its own after the last evidence page.
bool declarationNeedsOwnPage(const QList<EvidencePageLayout> &layouts)
{
    // With one layout the declaration sits on page 1 under the table (drawFirstPageOverlay), so
    // only a continuation page can push it off.
    if (layouts.size() < 2)
        return false;
    const EvidencePageLayout &last = layouts.last();
    // 693 and 13.5 match the top that generate passes to drawClosingNotes. Example: 46 rows left
    // over at 36 a column give 36 lines, so top = 693 − 486 = 207 and 207 − 165 = 42 < 70, which
    // needs its own page. With 10 rows, top = 558 and 393 clears the footer. Any last page with 34
    // or more lines in a column triggers it.
    const double top = 693 - 13.5 * double(tallestColumnLines(last.rows.size(), last.rowsPerColumn));
    // The declaration's lowest text starts 165 points below its top; the footer note ends at y 70.
    return top - 165 < 70;
}

} // namespace

QString templateResourcePath()
{
    return QStringLiteral(":/templates/BPE_Crown_Application_Editable_Template_v7.pdf");
}

std::optional<BPECrownApplicationPDFTemplate> loadTemplate(BPECrownApplicationPDFError *error,
                                                           const QString &path)
{
    QFile file(path);
    // Checked apart from open() so a missing file reports templateNotFound rather than
    // cannotLoadTemplate.
    if (!file.exists()) {
        fail(error, BPECrownApplicationPDFError::templateNotFound());
        return std::nullopt;
    }
    // Rejects an oversized file before reading any of it.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumTemplateBytes) {
        fail(error, BPECrownApplicationPDFError::cannotLoadTemplate());
        return std::nullopt;
    }
    BPECrownApplicationPDFTemplate loaded;
    // Reading one byte past the limit lets the next check catch an over-long source without
    // reading it all.
    loaded.bytes = file.read(maximumTemplateBytes + 1);
    if (loaded.bytes.size() > maximumTemplateBytes) {
        fail(error, BPECrownApplicationPDFError::cannotLoadTemplate());
        return std::nullopt;
    }

    // qpdf gives the exact media box; the renderer draws the page.
    const std::unique_ptr<PdfFormEditor> structure = PdfFormEditor::open(loaded.bytes);
    // The media box is read from page 0, so a document with no pages cannot be used.
    if (!structure || structure->pageCount() < 1) {
        fail(error, BPECrownApplicationPDFError::cannotLoadTemplate());
        return std::nullopt;
    }
    loaded.mediaBox = structure->mediaBox(0);
    // Written as a negated conjunction so a NaN width or height also fails, since every comparison
    // with NaN is false.
    if (!(loaded.mediaBox.width() > 0 && loaded.mediaBox.height() > 0 &&
          loaded.mediaBox.width() <= maximumPageSide && loaded.mediaBox.height() <= maximumPageSide)) {
        fail(error, BPECrownApplicationPDFError::cannotLoadTemplate());
        return std::nullopt;
    }

    loaded.document = std::make_shared<QPdfDocument>();
    // The renderer reads from the device while the document lives, so the document owns it.
    auto *buffer = new QBuffer(loaded.document.get());
    buffer->setData(loaded.bytes);
    // The device must be open for reading before load() is given it.
    buffer->open(QIODevice::ReadOnly);
    loaded.document->load(buffer);
    // Both checks are needed: a Ready document may still report zero pages.
    if (loaded.document->status() != QPdfDocument::Status::Ready || loaded.document->pageCount() < 1) {
        fail(error, BPECrownApplicationPDFError::cannotLoadTemplate());
        return std::nullopt;
    }
    return loaded;
}

QList<EvidencePageLayout> evidencePageLayouts(const QList<BPECrownApplicationEvidenceRow> &rows)
{
    QList<EvidencePageLayout> layouts;
    if (rows.isEmpty()) {
        // No rows still give one first-page layout, so callers can always use layouts.first().
        layouts.append({{}, firstPageRowsPerColumn});
        return layouts;
    }
    qsizetype start = 0;
    while (start < rows.size()) {
        // Only the first layout uses 27 a column; every later one uses 36.
        const qint64 perColumn = layouts.isEmpty() ? firstPageRowsPerColumn : laterPageRowsPerColumn;
        // Takes two columns' worth or whatever remains. Example: 100 rows give 54 on page 1, then
        // 46 on page 2 (36 left, 10 right).
        const qsizetype count = std::min<qsizetype>(qsizetype(perColumn * 2), rows.size() - start);
        layouts.append({rows.mid(start, count), perColumn});
        start += count;
    }
    return layouts;
}

void addFormFields(PdfFormEditor &document, const BPECrownApplicationPDFSnapshot &snapshot,
                   const QRectF &mediaBox)
{
    // All fields go on page 0, so an empty document gets none.
    if (document.pageCount() < 1)
        return;
    const QStringList &address = snapshot.addressLines;
    // Coordinates are points from the media box's lower left corner, added to its origin when each
    // field is placed.
    const struct {
        const char *name;
        double x;
        double y;
        double width;
        QString value;
        double minimumFontSize;
    } fields[] = {
        {"applicant_name", 79.37008, 754.0157, 189.92122, snapshot.applicantName, 0},
        {"photographic_qualifications", 428.0315, 754.0157, 127.5591, snapshot.photographicQualifications,
         qualificationsMinimumFontSize},
        {"address_line_1", 90.70866, 736.1575, 464.88194, address.value(0), 0},
        {"address_line_2", 39.68504, 718.2992, 306.14176, address.value(1), 0},
        {"address_line_3", 39.68504, 700.4409, 306.14176, remainingAddressLines(address), 0},
        {"postcode", 93.54331, 682.5827, 104.88189, snapshot.postcode, 0},
        {"email", 257.9528, 682.5827, 297.6378, snapshot.email, 0},
    };
    // Every field but the qualifications passes 0 as its minimum size; only the qualifications
    // field gets a shrink floor.
    for (const auto &field : fields) {
        document.addTextField(
            0, {QString::fromLatin1(field.name),
                QRectF(mediaBox.x() + field.x, mediaBox.y() + field.y, field.width, formFieldHeight),
                field.value, formFieldFontSize, field.minimumFontSize});
    }
}

QStringList fieldsWithUndrawnLetters(const BPECrownApplicationPDFSnapshot &snapshot)
{
    // Uses the form-field size so the check matches how the field values are set.
    const QFont font = PdfPageWriter::font(formFieldFontSize);
    QStringList fields;
    const auto check = [&](const QString &label, const QString &text) {
        if (!PdfPageWriter::drawsWhole(text, font))
            fields.append(label);
    };
    check(QStringLiteral("Name"), snapshot.applicantName);
    check(QStringLiteral("Photographic Qualifications"), snapshot.photographicQualifications);
    // The address lines are tested as one joined string, so one label covers all of them.
    check(QStringLiteral("Address"), snapshot.addressLines.join(QStringLiteral(", ")));
    check(QStringLiteral("Postcode"), snapshot.postcode);
    check(QStringLiteral("Email"), snapshot.email);
    for (qsizetype i = 0; i < snapshot.evidenceRows.size(); ++i) {
        const BPECrownApplicationEvidenceRow &row = snapshot.evidenceRows[i];
        // Rows are numbered from 1 for the user, while the loop index starts at 0.
        const QString where = QStringLiteral(" (evidence row %1)").arg(i + 1);
        check(QStringLiteral("Exhibition") + where, row.exhibition);
        check(QStringLiteral("Year") + where, row.year);
        check(QStringLiteral("Section") + where, row.section);
    }
    return fields;
}

std::optional<BPECrownApplicationPDFGenerationResult> generate(const BPECrownApplicationPDFSnapshot &snapshot,
                                                               const QString &outputPath,
                                                               BPECrownApplicationPDFError *error,
                                                               const QString &templatePath)
{
    // The template is read anew on each call; nothing is cached between runs.
    const std::optional<BPECrownApplicationPDFTemplate> pdfTemplate = loadTemplate(error, templatePath);
    if (!pdfTemplate)
        return std::nullopt;

    // The writer's pages take the template's size; a writer that cannot start aborts before any
    // drawing.
    PdfPageWriter page(pdfTemplate->mediaBox);
    if (!page.isValid()) {
        fail(error, BPECrownApplicationPDFError::cannotCreatePDF());
        return std::nullopt;
    }

    const QList<EvidencePageLayout> layouts = evidencePageLayouts(snapshot.evidenceRows);
    const bool declarationPage = declarationNeedsOwnPage(layouts);
    // Example: 100 rows give two layouts plus a declaration page, so pageCount is 3; drawing and
    // the later reopen both rely on this count.
    const qint64 pageCount = layouts.size() + (declarationPage ? 1 : 0);

    page.beginPage();
    drawTemplatePage(*pdfTemplate, page);
    // With more than one page the overlay leaves the declaration out; it is drawn after the last
    // evidence row instead.
    drawFirstPageOverlay(page, snapshot, layouts.first().rows, layouts.first().rowsPerColumn, pageCount > 1);

    for (qsizetype k = 1; k < layouts.size(); ++k) {
        const EvidencePageLayout &layout = layouts[k];
        page.beginPage();
        // k is the zero-based page index, so the second page reads "Page 2 of N".
        drawContinuationHeader(page, snapshot, k, pageCount);
        // Continuation tables start at 735, higher than page 1's 620, because no template part is
        // kept above them.
        drawEvidenceTable(page, layout.rows, layout.rowsPerColumn, 735);
        // The last evidence page carries the declaration and footer unless they were moved to
        // their own page.
        if (k == layouts.size() - 1 && !declarationPage) {
            const double lines = double(tallestColumnLines(layout.rows.size(), layout.rowsPerColumn));
            drawClosingNotes(page, snapshot, layout.rows, layout.rowsPerColumn, 693 - 13.5 * lines);
        }
    }
    if (declarationPage) {
        // The declaration starts where the first evidence row of a continuation page would.
        page.beginPage();
        // pageCount − 1 as the zero-based index makes this header read "Page N of N".
        drawContinuationHeader(page, snapshot, pageCount - 1, pageCount);
        // Empty rows put the total under the left column's Acc. heading; 711 is 735 − 24, where a
        // continuation page's first row begins.
        drawClosingNotes(page, snapshot, {}, laterPageRowsPerColumn, 711);
    }

    const QByteArray drawn = page.finish();
    const std::unique_ptr<PdfFormEditor> document = drawn.isEmpty() ? nullptr : PdfFormEditor::open(drawn);
    // The reopened page count must match the one computed, or the drawn pages and the fields added
    // next would disagree.
    if (!document || document->pageCount() != pageCount) {
        fail(error, BPECrownApplicationPDFError::cannotCreatePDF());
        return std::nullopt;
    }
    // The writer rounds page sizes to whole points; every page gets the template's exact box.
    for (int i = 0; i < document->pageCount(); ++i)
        document->setMediaBox(i, pdfTemplate->mediaBox);
    // The document carries no information beyond what the form itself shows.
    document->removeDocumentInformation();

    // Fields are added after the media boxes are reset, using the same box their coordinates are
    // relative to.
    addFormFields(*document, snapshot, pdfTemplate->mediaBox);

    const std::optional<QByteArray> data = document->save();
    // An empty save counts as failure too, so an empty file is never written.
    if (!data || data->isEmpty()) {
        fail(error, BPECrownApplicationPDFError::cannotWritePDF(outputPath));
        return std::nullopt;
    }

    // AtomicFile::write returns an error only on failure; on success nothing comes back.
    if (const std::optional<FileError> writeError = AtomicFile::write(outputPath, *data)) {
        fail(error, BPECrownApplicationPDFError::fileWriteFailed(writeError->description()));
        return std::nullopt;
    }

    BPECrownApplicationPDFGenerationResult result;
    result.outputURL = outputPath;
    result.pageCount = pageCount;
    result.evidenceRowCount = snapshot.evidenceRows.size();
    for (const BPECrownApplicationEvidenceRow &row : snapshot.evidenceRows)
        result.totalPoints += row.acceptances;
    // Computed only after a successful write, as information for the user; it never blocks
    // generation.
    result.fieldsWithUndrawnLetters = fieldsWithUndrawnLetters(snapshot);
    return result;
}

} // namespace BPECrownApplicationPDFGenerator
