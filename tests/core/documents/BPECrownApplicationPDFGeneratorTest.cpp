/*
 * Checks the crown-application PDF generator from two sides: the pure layout arithmetic that
 * splits evidence rows into pages and columns, and the finished file as external tools see it,
 * through qpdf structure checks and JSON, pdffonts and pdfinfo listings, poppler word boxes and
 * pages rendered to images. The fixture generates into a fresh temporary folder, either from the
 * generator's default template or from a small test template built here, and each test starts from
 * snapshotWithRows before reading the result back. Positions are PDF points with y rising from the
 * page's lower edge, and most renders are at 144 dpi, two pixels per point with y flipped. The
 * seven field rectangles recur across tests in the form's field order and must change together
 * with the generator's placement.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <csignal>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sys/resource.h>

#include "documents/BPECrownApplicationPDFGenerator.h"
#include "documents/BPECrownApplicationPageDrawing.h"
#include "formats/PdfFormEditor.h"
#include "formats/PdfPageWriter.h"
#include "support/PdfInspection.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;

namespace {

// An odd page size, so that any rounding of the media box shows.
const QRectF testTemplateBox(0, 0, 600.5, 850.25);
// Squares the test template carries at its left edge, where the generator draws nothing.
const QRectF markerAbove(5, 660, 20, 20);
// markerAbove spans y 660 to 680 and markerBelow y 300 to 320, so each lies wholly on its own side
// of the 650 line that FirstPageShowsOnlyTheTemplatesUpperPart tests.
const QRectF markerBelow(5, 300, 20, 20);

// ASSERT_ macros in a void helper return from the helper only, so a failed write is recorded while
// the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, so it compares unequal to any expected
// content instead of stopping the test here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A one-page form of the test size with one marker above y 650 and one below it.
QString makeTestTemplate(const QTemporaryDir &folder)
{
    // The page is drawn by the same writer the generator uses, so the template is a genuine PDF
    // with real ink at the two markers.
    PdfPageWriter page(testTemplateBox);
    page.beginPage();
    page.fillRect(markerAbove, Qt::black);
    page.fillRect(markerBelow, Qt::black);
    page.drawText(u"Test form"_s, QRectF(42, 800, 200, 20), PdfPageWriter::font(14, true), Qt::black);
    std::unique_ptr<PdfFormEditor> editor = PdfFormEditor::open(page.finish());
    EXPECT_TRUE(editor);
    // The media box is set again through the form editor, so the saved template carries
    // testTemplateBox exactly, and the page-size checks compare against that value.
    editor->setMediaBox(0, testTemplateBox);
    const QString path = folder.filePath(u"template.pdf"_s);
    // If saving fails, value_or writes an empty file, and the generator then meets an empty
    // template.
    writeFile(path, editor->save().value_or(QByteArray()));
    return path;
}

// The exhibition is numbered from one, so row index 0 prints as "Salon 1"; the position tests
// search for these names.
BPECrownApplicationEvidenceRow evidenceRow(qsizetype index, qint64 acceptances = 1)
{
    return {.id = u"salon-%1|2024|CP"_s.arg(index),
            .exhibition = u"Salon %1"_s.arg(index + 1),
            .year = u"2024"_s,
            .section = u"CP"_s,
            .acceptances = acceptances,
            .sortDate = std::nullopt};
}

QList<BPECrownApplicationEvidenceRow> evidenceRows(qsizetype count)
{
    QList<BPECrownApplicationEvidenceRow> rows;
    // Acceptances cycle 1, 2, 3, so totals differ from row counts: five rows give 1 + 2 + 3 + 1 +
    // 2 = 9.
    for (qsizetype i = 0; i < count; ++i)
        rows.append(evidenceRow(i, i % 3 + 1));
    return rows;
}

// The target is bpe3, which is why the tests expect the crown code "BPE3"; the date is fixed in
// UTC so every run writes the same applicant date.
BPECrownApplicationPDFSnapshot snapshotWithRows(qsizetype count)
{
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe3;
    snapshot.applicantName = u"Anna Nowak"_s;
    snapshot.photographicQualifications = u"LRPS"_s;
    snapshot.addressLines = {u"1 High Street"_s, u"Lowtown"_s};
    snapshot.postcode = u"AB1 2CD"_s;
    snapshot.email = u"anna@example.org"_s;
    snapshot.applicantDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    snapshot.evidenceRows = evidenceRows(count);
    return snapshot;
}

// The box, widened by a point on every side for the rounding of the tools, holds `inner`.
void expectInside(const QRectF &inner, const QRectF &box, const char *what)
{
    // A phrase that was not found comes back as a null rectangle; this check names it as missing
    // rather than leaving only a containment failure.
    EXPECT_FALSE(inner.isNull()) << what << " was not found";
    // The tolerance grows the box by one point on every side: QRectF(42, 600, 108, 14) accepts x
    // from 41 to 151 and y from 599 to 615.
    const QRectF allowed = box.adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(allowed.contains(inner))
        << what << " at (" << inner.x() << ", " << inner.y() << ", " << inner.width() << ", "
        << inner.height() << ") outside (" << box.x() << ", " << box.y() << ", " << box.width() << ", "
        << box.height() << ")";
}

// The dark pixels inside a rectangle of page points (less a pixel at each edge), on a page image
// rendered at 144 dpi.
int inkInside(const QImage &page, const QRectF &rect)
{
    // At two pixels per point, half the image height is the page height in points.
    const double height = page.height() / 2.0;
    int ink = 0;
    // QRectF's bottom() is y + height, which in page points is the upper edge and so the smaller
    // image row; for a rect from y 680 to 694 on an 800-point page, rows run from int(106 * 2) + 1
    // = 213 to int(120 * 2) - 1 = 239, exclusive. Skipping a pixel at each edge keeps neighbouring
    // strokes out.
    for (int y = int((height - rect.bottom()) * 2) + 1; y < int((height - rect.top()) * 2) - 1; ++y) {
        for (int x = int(rect.left() * 2) + 1; x < int(rect.right() * 2) - 1; ++x)
            ink += page.pixelColor(x, y).value() < 100 ? 1 : 0;
    }
    return ink;
}

// Each test gets its own m_folder, so outputs never collide, and the folder is removed with the
// fixture.
class BPECrownApplicationPDFGeneratorTest : public ::testing::Test
{
protected:
    QString outputPath(const QString &name = u"application.pdf"_s) const { return m_folder.filePath(name); }

    BPECrownApplicationPDFGenerationResult generate(const BPECrownApplicationPDFSnapshot &snapshot,
                                                    const QString &templatePath = {})
    {
        // The error starts as cannotCreatePDF; on failure its description is printed with the
        // failed expectation.
        BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
        // An empty template path calls the overload without a template argument, so the
        // generator's default template applies.
        const auto result =
            templatePath.isEmpty()
                ? BPECrownApplicationPDFGenerator::generate(snapshot, outputPath(), &error)
                : BPECrownApplicationPDFGenerator::generate(snapshot, outputPath(), &error, templatePath);
        EXPECT_TRUE(result) << error.description().toStdString();
        // A failure yields a default result, so the test's later checks fail one by one instead of
        // the test stopping here.
        return result.value_or(BPECrownApplicationPDFGenerationResult());
    }

    QTemporaryDir m_folder;
};

} // namespace

// The first page holds 54 rows in two columns of 27, and each later page holds 72 in two columns
// of 36. Tracing 127 rows: 54 on page one, 72 on page two, and the remaining one opens page three.
// rowsPerColumn is the page's column capacity, not its fill, which is why one row still reports
// 27. Zero rows still yield one page.
TEST(BPECrownApplicationPDFLayout, CutsRowsIntoAFirstPageOf54AndFurtherPagesOf72)
{
    const struct {
        qsizetype rows;
        QList<qsizetype> rowsPerPage;
        QList<qint64> rowsPerColumn;
    } cases[] = {
        {0, {0}, {27}},
        {1, {1}, {27}},
        {54, {54}, {27}},
        {55, {54, 1}, {27, 36}},
        {126, {54, 72}, {27, 36}},
        {127, {54, 72, 1}, {27, 36, 36}},
    };
    for (const auto &c : cases) {
        const QList<BPECrownApplicationEvidenceRow> rows = evidenceRows(c.rows);
        const auto layouts = BPECrownApplicationPDFGenerator::evidencePageLayouts(rows);
        QList<qsizetype> rowsPerPage;
        QList<qint64> rowsPerColumn;
        QList<BPECrownApplicationEvidenceRow> joined;
        for (const auto &layout : layouts) {
            rowsPerPage.append(layout.rows.size());
            rowsPerColumn.append(layout.rowsPerColumn);
            joined.append(layout.rows);
        }
        EXPECT_EQ(rowsPerPage, c.rowsPerPage) << c.rows << " rows";
        EXPECT_EQ(rowsPerColumn, c.rowsPerColumn) << c.rows << " rows";
        // Joining the pages back together must give the input exactly, so no row is dropped,
        // repeated or reordered at a page break.
        EXPECT_EQ(joined, rows) << "rows keep their order";
    }
}

TEST(BPECrownApplicationPDFLayout, CrownCodeDropsTheStar)
{
    // The level without a crown prints as words, not as a code.
    EXPECT_EQ(BPECrownApplicationPDFGenerator::crownCode(BPELevel::noCrown), u"No Crown"_s);
    EXPECT_EQ(BPECrownApplicationPDFGenerator::crownCode(BPELevel::bpe1), u"BPE1"_s);
    EXPECT_EQ(BPECrownApplicationPDFGenerator::crownCode(BPELevel::bpe5), u"BPE5"_s);
}

TEST_F(BPECrownApplicationPDFGeneratorTest, WithoutRowsOnePageCarriesHeadersAndAZeroTotal)
{
    BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(0);
    // noCrown with no rows exercises the sparsest page: no table body and a total of 0.
    snapshot.target = BPELevel::noCrown;
    const auto result = generate(snapshot);
    EXPECT_EQ(result.outputURL, outputPath());
    EXPECT_EQ(result.pageCount, 1);
    EXPECT_EQ(result.evidenceRowCount, 0);
    EXPECT_EQ(result.totalPoints, 0);

    // qpdf --check exits 0 only when it finds the file's structure sound.
    EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, outputPath()}).exitCode, 0);
    // The output page must keep the default template's media box exactly, with no rescaling of the
    // page.
    const QRectF templateBox =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))->mediaBox(0);
    EXPECT_EQ(PdfFormEditor::open(readFile(outputPath()))->mediaBox(0), templateBox);

    const QList<QList<Word>> pages = pageWords(outputPath());
    ASSERT_EQ(pages.size(), 1);
    const QList<Word> &words = pages[0];
    expectInside(phraseBox(words, u"No Crown"_s), QRectF(493, 723, 70, 12), "the crown code");
    const QList<QRectF> headers = phraseBoxes(words, u"Exhibition"_s);
    // The two column headers stand at x 42 and 310, so the right column is the left one shifted by
    // 268 points; the same offset places every right-column cell.
    ASSERT_EQ(headers.size(), 2);
    expectInside(headers[0], QRectF(42, 600, 108, 14), "the left header");
    expectInside(headers[1], QRectF(310, 600, 108, 14), "the right header");
    // No rows: one line, so the declaration starts at 578 - 13.5, its total under the left "Acc.".
    expectInside(phraseBox(words, u"Total Points"_s), QRectF(165, 564.5, 76, 14), "Total Points");
    const QRectF total = phraseBox(words, u"0"_s);
    expectInside(total, QRectF(247, 564.5, 34, 14), "the total");
    // Right-aligned means ending at the column's right edge: 247 + 34 = 281.
    EXPECT_NEAR(total.right(), 281, 1) << "the total is right-aligned";
    // "For BPE use:" stands 119 points below the top of the declaration.
    expectInside(phraseBox(words, u"For BPE use:"_s), QRectF(42, 564.5 - 119, 120, 14), "For BPE use:");
    // The preview banner appears only when the snapshot asks for a preview.
    EXPECT_TRUE(phraseBox(words, u"PREVIEW"_s).isNull());
    EXPECT_TRUE(phraseBox(words, u"Velorine has populated"_s).isNull()) << "one page has no footer note";

    // Every drawn text, the form fields' values included, and the font the fields are corrected
    // with, are in the page font's typeface, embedded.
    const QString fonts = QString::fromUtf8(runTool(u"pdffonts"_s, {outputPath()}).output);
    // pdffonts prints a header line and a rule line before one line per font, so three non-empty
    // lines mean at least one font; mid(2) below skips those two.
    EXPECT_GE(fonts.split(u'\n', Qt::SkipEmptyParts).size(), 3) << fonts.toStdString();
    for (const QString &line : fonts.split(u'\n').mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        // A subset font's name carries a prefix before the family name, so the first column is
        // checked with contains rather than equality.
        EXPECT_TRUE(line.section(u' ', 0, 0).contains(u"DejaVuSansCondensed"_s)) << line.toStdString();
        // A " yes " surrounded by spaces in the row is taken as the embedded column's answer.
        EXPECT_TRUE(line.contains(u" yes "_s)) << "embedded: " << line.toStdString();
    }

    // No document information: no producer, no creator.
    const QString information = QString::fromUtf8(runTool(u"pdfinfo"_s, {outputPath()}).output);
    EXPECT_FALSE(information.contains(u"Producer:"_s)) << information.toStdString();
    EXPECT_FALSE(information.contains(u"Creator:"_s)) << information.toStdString();
    EXPECT_FALSE(information.contains(u"Metadata Stream: yes"_s)) << information.toStdString();
}

TEST_F(BPECrownApplicationPDFGeneratorTest, AddsTheSevenTextFieldsWithExactValues)
{
    // Three address fields take any number of lines. Whitespace-only lines are dropped, the third
    // and later lines are joined with ", " and keep their own spaces, and missing lines leave
    // fields empty. Tracing the second case: " \t " goes, and " Upper Town " and "Shire" join as "
    // Upper Town , Shire".
    const struct {
        QStringList addressLines;
        QStringList expected; // address_line_1 to _3
    } cases[] = {
        {{u"1 Zürich Road"_s, u"Łódź"_s}, {u"1 Zürich Road"_s, u"Łódź"_s, u""_s}},
        {{u"Flat 2"_s, u"3 Mill Lane"_s, u" Upper Town "_s, u" \t "_s, u"Shire"_s},
         {u"Flat 2"_s, u"3 Mill Lane"_s, u" Upper Town , Shire"_s}},
        {{u"Only line"_s}, {u"Only line"_s, u""_s, u""_s}},
    };
    for (const auto &c : cases) {
        BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(3);
        // The leading spaces of the name are kept in the field's value, which the expected value
        // takes from the snapshot as written.
        snapshot.applicantName = u"  Łódź Zürich"_s;
        snapshot.photographicQualifications = u"ARPS, EFIAP"_s;
        snapshot.addressLines = c.addressLines;
        snapshot.postcode = u"Z 8001"_s;
        snapshot.email = u"zoë@example.org"_s;
        generate(snapshot);

        const QJsonObject json = qpdfJson(outputPath());
        const QJsonObject form = json.value(u"acroform"_s).toObject();
        // With NeedAppearances off, viewers show the appearance streams the generator wrote
        // instead of drawing their own.
        EXPECT_FALSE(form.value(u"needappearances"_s).toBool()) << "viewers draw the written appearances";
        const QJsonArray fields = form.value(u"fields"_s).toArray();
        // The ASSERT keeps the indexing of fields[i] below within range.
        ASSERT_EQ(fields.size(), 7);

        const struct {
            QString name;
            QRectF rect;
            QString value;
        } expected[] = {
            {u"applicant_name"_s, QRectF(79.37008, 754.0157, 189.92122, 13.6063), snapshot.applicantName},
            {u"photographic_qualifications"_s, QRectF(428.0315, 754.0157, 127.5591, 13.6063),
             u"ARPS, EFIAP"_s},
            {u"address_line_1"_s, QRectF(90.70866, 736.1575, 464.88194, 13.6063), c.expected[0]},
            {u"address_line_2"_s, QRectF(39.68504, 718.2992, 306.14176, 13.6063), c.expected[1]},
            {u"address_line_3"_s, QRectF(39.68504, 700.4409, 306.14176, 13.6063), c.expected[2]},
            {u"postcode"_s, QRectF(93.54331, 682.5827, 104.88189, 13.6063), u"Z 8001"_s},
            {u"email"_s, QRectF(257.9528, 682.5827, 297.6378, 13.6063), u"zoë@example.org"_s},
        };
        for (qsizetype i = 0; i < 7; ++i) {
            const QJsonObject field = fields[i].toObject();
            EXPECT_EQ(field.value(u"fullname"_s).toString(), expected[i].name);
            EXPECT_EQ(field.value(u"fieldtype"_s).toString(), u"/Tx"_s);
            EXPECT_EQ(field.value(u"pageposfrom1"_s).toInt(), 1);
            // qpdf's JSON marks Unicode strings with a "u:" prefix, so the expected value carries
            // it too.
            EXPECT_EQ(field.value(u"value"_s).toString(), u"u:"_s + expected[i].value)
                << expected[i].name.toStdString();

            // The field entry refers to its widget by object reference, and jsonObject looks that
            // object up.
            const QJsonObject widget = jsonObject(json, field.value(u"object"_s).toString());
            const QRectF rect = jsonRect(widget.value(u"/Rect"_s));
            EXPECT_NEAR(rect.x(), expected[i].rect.x(), 0.01) << expected[i].name.toStdString();
            EXPECT_NEAR(rect.y(), expected[i].rect.y(), 0.01) << expected[i].name.toStdString();
            EXPECT_NEAR(rect.width(), expected[i].rect.width(), 0.01) << expected[i].name.toStdString();
            EXPECT_NEAR(rect.height(), expected[i].rect.height(), 0.01) << expected[i].name.toStdString();
            // Every field names the embedded typeface at 8.5 points in black, the font a viewer
            // uses when someone types into the field.
            EXPECT_EQ(widget.value(u"/DA"_s).toString(), u"u:/DejaVuSansCondensed 8.5 Tf 0 g"_s);
            // The -1 default keeps a missing /W from passing as a zero border width.
            EXPECT_EQ(widget.value(u"/BS"_s).toObject().value(u"/W"_s).toInt(-1), 0) << "no border";
            EXPECT_FALSE(widget.value(u"/MK"_s).toObject().contains(u"/BG"_s)) << "clear background";
            // /AP /N is the normal appearance that viewers draw while needappearances is false.
            EXPECT_TRUE(widget.value(u"/AP"_s).toObject().contains(u"/N"_s)) << expected[i].name.toStdString();
        }
    }
}

// Values in any script show in every viewer: each field has its own appearance in the embedded
// typeface, rendered here by poppler, while /V keeps the exact text and the field stays editable.
TEST_F(BPECrownApplicationPDFGeneratorTest, FieldsInAnyScriptShowTheirValuesAndStayEditable)
{
    // These rectangles follow the field order above: name, qualifications, three address lines,
    // postcode, email.
    const QRectF fieldRects[] = {
        QRectF(79.37008, 754.0157, 189.92122, 13.6063),  QRectF(428.0315, 754.0157, 127.5591, 13.6063),
        QRectF(90.70866, 736.1575, 464.88194, 13.6063),  QRectF(39.68504, 718.2992, 306.14176, 13.6063),
        QRectF(39.68504, 700.4409, 306.14176, 13.6063),  QRectF(93.54331, 682.5827, 104.88189, 13.6063),
        QRectF(257.9528, 682.5827, 297.6378, 13.6063),
    };
    BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(3);
    snapshot.applicantName = u"Иванова ЕФИАП"_s;
    snapshot.photographicQualifications = u"Παπαδοπούλου"_s;
    snapshot.addressLines = {u"山田 花子 東京都"_s, u"\U0001F4F7 Studio \U0001F600"_s, u"Ελλάδα"_s};
    snapshot.postcode = u"101-0021"_s;
    snapshot.email = u"анна@пример.рф"_s;
    const QString values[] = {snapshot.applicantName,
                              snapshot.photographicQualifications,
                              snapshot.addressLines[0],
                              snapshot.addressLines[1],
                              snapshot.addressLines[2],
                              snapshot.postcode,
                              snapshot.email};
    // What each field shows as text: the marks stand where no installed typeface draws a cluster.
    QString shown[7];
    // drawableText puts a mark where no installed typeface draws a cluster, so what the page reads
    // back depends on the fonts of the machine running the test.
    for (qsizetype i = 0; i < 7; ++i)
        shown[i] = PdfPageWriter::drawableText(values[i], PdfPageWriter::font(8.5));
    generate(snapshot);
    EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, outputPath()}).exitCode, 0);

    const QJsonObject json = qpdfJson(outputPath());
    const QJsonObject form = json.value(u"acroform"_s).toObject();
    const QJsonArray fields = form.value(u"fields"_s).toArray();
    ASSERT_EQ(fields.size(), 7);
    // The second element of qpdf's JSON "qpdf" array holds the trailer; its /Root reference leads
    // to the catalog and then to /AcroForm.
    const QJsonObject catalog = jsonObject(json, json.value(u"qpdf"_s).toArray()[1].toObject()
                                                     .value(u"trailer"_s).toObject().value(u"value"_s).toObject()
                                                     .value(u"/Root"_s).toString());
    const QJsonObject formFonts = jsonObject(json, catalog.value(u"/AcroForm"_s).toString())
                                      .value(u"/DR"_s).toObject().value(u"/Font"_s).toObject();
    // /DR holds the form's default resources, the fonts a viewer may draw field values with.
    ASSERT_TRUE(formFonts.contains(u"/DejaVuSansCondensed"_s)) << "the form's fonts hold the embedded typeface";
    const QJsonObject formFont = jsonObject(json, formFonts.value(u"/DejaVuSansCondensed"_s).toString());
    // A Type0 font with Identity-H uses two-byte glyph codes, so it can address glyphs beyond a
    // single-byte encoding; /ToUnicode lets text extraction map those codes back to characters.
    EXPECT_EQ(formFont.value(u"/Subtype"_s).toString(), u"/Type0"_s);
    EXPECT_EQ(formFont.value(u"/Encoding"_s).toString(), u"/Identity-H"_s);
    EXPECT_TRUE(formFont.contains(u"/ToUnicode"_s));
    // Its program, its widths and its codes' glyphs are in the file.
    const QJsonObject descendant =
        jsonObject(json, formFont.value(u"/DescendantFonts"_s).toArray().first().toString());
    EXPECT_EQ(descendant.value(u"/Subtype"_s).toString(), u"/CIDFontType2"_s);
    EXPECT_FALSE(descendant.value(u"/W"_s).toArray().isEmpty());
    // A value ending in " R" is an indirect reference, so the map is a stream in the file and not
    // the /Identity name.
    EXPECT_TRUE(descendant.value(u"/CIDToGIDMap"_s).toString().endsWith(u" R"_s)) << "a map of its own";
    // /FontFile2 in the descriptor is the embedded TrueType program itself.
    EXPECT_TRUE(
        jsonObject(json, descendant.value(u"/FontDescriptor"_s).toString()).contains(u"/FontFile2"_s));

    const QList<Word> words = pageWords(outputPath()).value(0);
    const QImage page = renderPage(outputPath(), 1, 144);
    ASSERT_FALSE(page.isNull());
    for (qsizetype i = 0; i < 7; ++i) {
        const QJsonObject field = fields[i].toObject();
        const std::string name = field.value(u"fullname"_s).toString().toStdString();
        EXPECT_EQ(field.value(u"value"_s).toString(), u"u:"_s + values[i]) << name;
        const QJsonObject widget = jsonObject(json, field.value(u"object"_s).toString());
        EXPECT_EQ(widget.value(u"/FT"_s).toString(), u"/Tx"_s) << name;
        // Bit 1 of /Ff is the ReadOnly flag of the PDF field flags, so a zero there leaves the
        // field editable.
        EXPECT_EQ(widget.value(u"/Ff"_s).toInt() & 1, 0) << name << " is not read-only";

        // The value's words stand inside the field and its ink is there. A word's box is as tall
        // as its font's line, and a fallback typeface's line may be taller than the field (Noto
        // Sans Symbols2's, which draws the camera on a desktop, is 1.7 em: 14.4 points at 8.5):
        // across, the box stands inside the field; down, its middle does.
        const QRectF box = phraseBox(words, shown[i]);
        // Only the horizontal extent is tested against the field; the vertical test is the box's
        // centre on the next line, for the reason given above.
        expectInside(QRectF(box.x(), fieldRects[i].y(), box.width(), fieldRects[i].height()), fieldRects[i],
                     name.c_str());
        EXPECT_TRUE(fieldRects[i].contains(box.center())) << name << " stands " << box.center().y() << " high";
        // More than 20 dark pixels show that glyphs, not only empty appearance boxes, were drawn.
        EXPECT_GT(inkInside(page, fieldRects[i]), 20) << name;
    }

    // /V is stored byte for byte as UTF-16 with its byte order mark.
    const QByteArray raw = runTool(u"qpdf"_s, {u"--qdf"_s, u"--object-streams=disable"_s, outputPath(), u"-"_s}).output;
    const QString cyrillic = values[0];
    QByteArray utf16("\xFE\xFF");
    // UTF-16 big-endian is built by hand, one code unit at a time: И, U+0418, becomes bytes 04 18.
    // The Cyrillic name lies in the Basic Multilingual Plane, so it needs no surrogate pairs.
    for (QChar c : cyrillic)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
    // The PDF writer stores the value as a hex string, so the search looks for the hex of the BOM
    // and code units inside angle brackets.
    EXPECT_TRUE(raw.contains("/V <" + utf16.toHex() + ">")) << "the applicant's name as written";
}

// Empty fields draw nothing: the ink that the test above finds comes from the values.
TEST_F(BPECrownApplicationPDFGeneratorTest, EmptyFieldsLeaveTheirRectanglesClear)
{
    BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(3);
    // Only the name is cleared here, so its rectangle must stay free of ink while the other fields
    // are still filled.
    snapshot.applicantName.clear();
    generate(snapshot);
    EXPECT_EQ(inkInside(renderPage(outputPath(), 1, 144), QRectF(79.37008, 754.0157, 189.92122, 13.6063)), 0);

    // With nothing to draw the fields still name the font a correction is typed with.
    snapshot.photographicQualifications.clear();
    // Clearing every other field as well checks that empty fields are still written with a /DA and
    // an /AP.
    snapshot.addressLines.clear();
    snapshot.postcode.clear();
    snapshot.email.clear();
    generate(snapshot);
    EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, outputPath()}).exitCode, 0);
    const QJsonObject json = qpdfJson(outputPath());
    const QJsonArray fields = json.value(u"acroform"_s).toObject().value(u"fields"_s).toArray();
    ASSERT_EQ(fields.size(), 7);
    for (const QJsonValue &field : fields) {
        const QJsonObject widget = jsonObject(json, field.toObject().value(u"object"_s).toString());
        EXPECT_EQ(widget.value(u"/DA"_s).toString(), u"u:/DejaVuSansCondensed 8.5 Tf 0 g"_s);
        EXPECT_TRUE(widget.value(u"/AP"_s).toObject().contains(u"/N"_s));
    }
}

TEST_F(BPECrownApplicationPDFGeneratorTest, PageCountsFollowTheRowsAndEveryPageHasTheTemplatesBox)
{
    QTemporaryDir templateFolder;
    const QString templatePath = makeTestTemplate(templateFolder);
    // Page two's last column fills after 54: 87 rows leave 33 there, one column of 33 lines, and
    // the declaration still fits, while 88 rows leave 34. At 126 and 127 rows, page two is full
    // and the declaration goes to page three in either case.
    const struct {
        qsizetype rows;
        qint64 pages;
    } cases[] = {
        {0, 1},
        {54, 1},
        {55, 2},
        {87, 2},
        // From 34 lines in the last page's fuller column the declaration takes a page of its own.
        {88, 3},
        {126, 3},
        {127, 3},
    };
    for (const auto &c : cases) {
        const BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(c.rows);
        const auto result = generate(snapshot, templatePath);
        EXPECT_EQ(result.pageCount, c.pages) << c.rows << " rows";
        EXPECT_EQ(result.evidenceRowCount, c.rows);
        // The expected total is recomputed from the snapshot's own rows, so it follows the 1, 2, 3
        // cycle of evidenceRows.
        qint64 total = 0;
        for (const auto &row : snapshot.evidenceRows)
            total += row.acceptances;
        EXPECT_EQ(result.totalPoints, total);

        EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, outputPath()}).exitCode, 0) << c.rows << " rows";
        const std::unique_ptr<PdfFormEditor> written = PdfFormEditor::open(readFile(outputPath()));
        ASSERT_TRUE(written);
        ASSERT_EQ(written->pageCount(), c.pages);
        for (int page = 0; page < written->pageCount(); ++page)
            EXPECT_EQ(written->mediaBox(page), testTemplateBox) << c.rows << " rows, page " << page + 1;

        // The declaration is drawn once, on the last page.
        const QList<QList<Word>> pages = pageWords(outputPath());
        ASSERT_EQ(pages.size(), c.pages);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            EXPECT_EQ(phraseBoxes(pages[page], u"Total Points"_s).size(), page == pages.size() - 1 ? 1 : 0)
                << c.rows << " rows, page " << page + 1;
        }
    }
}

TEST_F(BPECrownApplicationPDFGeneratorTest, FirstPageRowsAndDeclarationStandWhereTheLayoutPutsThem)
{
    const struct {
        qsizetype rows;
        double declarationTop;
        double totalX;
    } cases[] = {{10, 443, 247}, {30, 213.5, 515}};
    for (const auto &c : cases) {
        BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(c.rows);
        const auto result = generate(snapshot);
        ASSERT_EQ(result.pageCount, 1);
        const QList<Word> words = pageWords(outputPath()).value(0);
        // A row's box is 13 points tall, reaching 17 points below the row's nominal y: the first
        // row at 596 is searched from 579.
        expectInside(phraseBox(words, u"Salon 1"_s), QRectF(42, 596 - 17, 108, 13), "the first row");
        expectInside(phraseBox(words, u"Salon 2"_s), QRectF(42, 582.5 - 17, 108, 13), "the second row");
        if (c.rows > 27) {
            // The 27th row closes the left column at 596 - 26 * 13.5 = 245, and the 28th opens the
            // right column back at the top.
            expectInside(phraseBox(words, u"Salon 27"_s), QRectF(42, 245 - 17, 108, 13), "the 27th row");
            expectInside(phraseBox(words, u"Salon 28"_s), QRectF(310, 596 - 17, 108, 13), "the 28th row");
        }
        expectInside(phraseBox(words, u"Total Points"_s), QRectF(c.totalX - 82, c.declarationTop, 76, 14),
                     "Total Points");
        // The total is found by its printed number: for 10 rows, three full 1-2-3 cycles and one
        // more row give 19.
        const QRectF total = phraseBox(words, QString::number(result.totalPoints));
        expectInside(total, QRectF(c.totalX, c.declarationTop, 34, 14), "the total");
        expectInside(phraseBox(words, u"Award granted 1 2 3 4 5"_s),
                     QRectF(42, c.declarationTop - 165, 190, 14), "Award granted");
        // The box allows 24 points of height, so the postal note may wrap onto a second line.
        expectInside(phraseBox(words, BPECrownApplicationPDFGenerator::postalNote()),
                     QRectF(42, c.declarationTop - 60, 510, 24), "the whole postal note");
        expectInside(phraseBox(words, u"BPE3"_s), QRectF(493, 723, 70, 12), "the crown code");
    }
}

TEST_F(BPECrownApplicationPDFGeneratorTest, ContinuationPagesCarryTheirHeaderRowsAndClosingNotes)
{
    BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(127);
    const auto result = generate(snapshot);
    ASSERT_EQ(result.pageCount, 3);
    const QList<QList<Word>> pages = pageWords(outputPath());
    ASSERT_EQ(pages.size(), 3);

    // The first page carries the template's own header and no page number.
    EXPECT_TRUE(phraseBox(pages[0], u"Page 1 of 3"_s).isNull()) << "the first page has no number";
    for (int page : {1, 2}) {
        const QRectF number = phraseBox(pages[page], u"Page %1 of 3"_s.arg(page + 1));
        expectInside(number, QRectF(470, 785, 82, 18), "the page number");
        EXPECT_NEAR(number.right(), 552, 1) << "right-aligned";
        expectInside(phraseBox(pages[page], u"BPE Crown Application"_s), QRectF(42, 785, 360, 24),
                     "the title");
    }
    // Continuation pages begin their rows at 711, higher than the first page's 596, because they
    // lack the applicant block. The 36th row stands at 711 - 35 * 13.5 = 238.5, and the 37th moves
    // to the right column.
    expectInside(phraseBox(pages[1], u"Salon 55"_s), QRectF(42, 711 - 17, 108, 13), "page 2's first row");
    expectInside(phraseBox(pages[1], u"Salon 90"_s), QRectF(42, 238.5 - 17, 108, 13), "page 2's 36th row");
    expectInside(phraseBox(pages[1], u"Salon 91"_s), QRectF(310, 711 - 17, 108, 13), "page 2's 37th row");

    // One row on the last page: the declaration starts at 693 - 13.5.
    expectInside(phraseBox(pages[2], u"Salon 127"_s), QRectF(42, 711 - 17, 108, 13), "the last row");
    expectInside(phraseBox(pages[2], u"Total Points"_s), QRectF(165, 679.5, 76, 14), "Total Points");
    // The total covers all three pages: 126 rows are 42 cycles of 6 points, plus 1 for row 127,
    // giving 253.
    expectInside(phraseBox(pages[2], QString::number(result.totalPoints)), QRectF(247, 679.5, 34, 14),
                 "the total of every page");
    expectInside(phraseBox(pages[2], u"Velorine has populated this application from recorded BPE results."_s),
                 QRectF(42, 42, 510, 28), "the footer note");
}

TEST_F(BPECrownApplicationPDFGeneratorTest, AFullLastPageGetsItsDeclarationOnAPageOfItsOwn)
{
    // With 90 rows, page two holds 36, one full column of 36 lines, beyond the 33 that leave room
    // for the declaration, so a third page carries only the declaration.
    const auto result = generate(snapshotWithRows(90));
    ASSERT_EQ(result.pageCount, 3);
    const QList<QList<Word>> pages = pageWords(outputPath());
    ASSERT_EQ(pages.size(), 3);
    expectInside(phraseBox(pages[1], u"Salon 90"_s), QRectF(42, 238.5 - 17, 108, 13), "the last row");
    EXPECT_TRUE(phraseBox(pages[1], u"Velorine has populated"_s).isNull());

    expectInside(phraseBox(pages[2], u"Page 3 of 3"_s), QRectF(470, 785, 82, 18), "the page number");
    EXPECT_TRUE(phraseBox(pages[2], u"Exhibition"_s).isNull()) << "no table on the declaration's page";
    // On a page with no table, the declaration begins where continuation rows would start.
    expectInside(phraseBox(pages[2], u"Total Points"_s), QRectF(165, 711, 76, 14), "Total Points");
    const QRectF lowest = phraseBox(pages[2], u"Award granted 1 2 3 4 5"_s);
    const QRectF footer = phraseBox(pages[2], u"Velorine has populated"_s);
    ASSERT_FALSE(lowest.isNull());
    ASSERT_FALSE(footer.isNull());
    EXPECT_GT(lowest.bottom(), footer.top() + 1) << "nothing is overprinted";
}

// An exhibition too long for its 108-point column is cut with an ellipsis, while 12345 acceptances
// must still end at x 281.
TEST_F(BPECrownApplicationPDFGeneratorTest, LongTextsAreCutAtTheTailAndAcceptancesRightAligned)
{
    BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(1);
    snapshot.evidenceRows[0].exhibition =
        u"The Grand International Salon of Northern Photographic Societies"_s;
    snapshot.evidenceRows[0].acceptances = 12345;
    generate(snapshot);
    const QList<Word> words = pageWords(outputPath()).value(0);

    QRectF exhibition;
    QString shown;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Only a "The" below the header line at 600 is taken as the row's start. Words are then
        // collected while they end left of x 150, the column's right edge of 42 + 108.
        if (words[i].text == u"The"_s && words[i].box.top() < 600) {
            for (qsizetype k = i; k < words.size() && words[k].box.right() < 150; ++k) {
                shown += (shown.isEmpty() ? u""_s : u" "_s) + words[k].text;
                exhibition = exhibition.isNull() ? words[k].box : exhibition.united(words[k].box);
            }
            break;
        }
    }
    EXPECT_TRUE(shown.startsWith(u"The Grand"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"\u2026"_s)) << shown.toStdString();
    expectInside(exhibition, QRectF(42, 596 - 17, 108, 13), "the cut exhibition");

    const QRectF acceptances = phraseBox(words, u"12345"_s);
    expectInside(acceptances, QRectF(247, 596 - 17, 34, 13), "the acceptances");
    EXPECT_NEAR(acceptances.right(), 281, 1);
}

TEST_F(BPECrownApplicationPDFGeneratorTest, PreviewNotesAreRedOnTheFirstAndLastPages)
{
    const auto colourOf = [](const QImage &page, const QRectF &box, double pageHeight) {
        // The most saturated pixel inside the text's box, at 2 pixels a point.
        QColor strongest = Qt::white;
        // A pixel replaces the current choice when it is more saturated or darker, so red text
        // yields a saturated pixel and grey text its darkest pixel.
        for (int y = int((pageHeight - box.bottom()) * 2); y < int((pageHeight - box.top()) * 2); ++y) {
            for (int x = int(box.left() * 2); x < int(box.right() * 2); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.hsvSaturation() > strongest.hsvSaturation() || c.value() < strongest.value())
                    strongest = c;
            }
        }
        return strongest;
    };
    // The default template's page height turns page points into image rows for colourOf.
    const double height =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))
            ->mediaBox(0)
            .height();
    // Strong red with weak green and blue; a grey footer fails this on its green and blue.
    const auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; };

    BPECrownApplicationPDFSnapshot onePage = snapshotWithRows(5);
    onePage.isPreview = true;
    generate(onePage);
    QList<QList<Word>> pages = pageWords(outputPath());
    ASSERT_EQ(pages.size(), 1);
    QRectF banner = phraseBox(pages[0], u"PREVIEW \u2014 eligibility requirements not yet met"_s);
    expectInside(banner, QRectF(42, 774, 510, 13), "the banner");
    EXPECT_TRUE(isRed(colourOf(renderPage(outputPath(), 1, 144), banner, height)));
    // A one-page preview shows the red banner only; the closing footer note is absent on a single
    // page.
    EXPECT_TRUE(phraseBox(pages[0], u"for inspection only."_s).isNull());

    BPECrownApplicationPDFSnapshot threePages = snapshotWithRows(127);
    threePages.isPreview = true;
    generate(threePages);
    pages = pageWords(outputPath());
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(phraseBox(pages[0], u"PREVIEW \u2014 eligibility requirements not yet met"_s).isNull());
    const QRectF footer =
        phraseBox(pages[2], u"PREVIEW \u2014 eligibility requirements not yet met. Velorine has "
                            u"populated this form from current BPE records for inspection only."_s);
    expectInside(footer, QRectF(42, 42, 510, 28), "the preview footer");
    EXPECT_TRUE(isRed(colourOf(renderPage(outputPath(), 3, 144), footer, height)));

    // The same 127 rows without isPreview give the plain footer, which must be grey, not red.
    generate(snapshotWithRows(127));
    const QRectF plainFooter =
        phraseBox(pageWords(outputPath()).value(2), u"Velorine has populated this application"_s);
    const QColor grey = colourOf(renderPage(outputPath(), 3, 144), plainFooter, height);
    EXPECT_FALSE(isRed(grey));
    EXPECT_LT(grey.hsvSaturation(), 20) << "the footer is grey";
}

TEST_F(BPECrownApplicationPDFGeneratorTest, FirstPageShowsOnlyTheTemplatesUpperPart)
{
    QTemporaryDir templateFolder;
    const QString templatePath = makeTestTemplate(templateFolder);
    generate(snapshotWithRows(30), templatePath);
    // At 72 dpi one pixel is one point, so the markers' centres map to pixels directly with y
    // flipped: markerAbove's centre (15, 670) becomes row 850.25 - 670 = 180.
    const QImage page = renderPage(outputPath(), 1, 72);
    ASSERT_FALSE(page.isNull());
    const auto pixel = [&](const QRectF &marker) {
        return page.pixelColor(int(marker.center().x()), int(testTemplateBox.height() - marker.center().y()));
    };
    EXPECT_LT(pixel(markerAbove).value(), 60) << "the template above y 650 is shown";
    EXPECT_GT(pixel(markerBelow).value(), 250) << "the template below y 650 is not";

    // The bundled form's title block and applicant labels come through as well.
    generate(snapshotWithRows(30));
    const QImage bundled = renderPage(outputPath(), 1, 72);
    const double height = bundled.height();
    // Row height - 814 samples the title band near the top of the default template.
    EXPECT_LT(bundled.pixelColor(300, int(height - 814)).value(), 120) << "the title band";
    int darkLabelPixels = 0;
    // Rows from y 754 to 768 and columns 40 to 78 cover the name field's height just left of its
    // start at 79.37, where the label stands.
    for (int y = int(height - 768); y < int(height - 754); ++y) {
        for (int x = 40; x < 78; ++x)
            darkLabelPixels += bundled.pixelColor(x, y).value() < 128 ? 1 : 0;
    }
    EXPECT_GT(darkLabelPixels, 10) << "the \"Name\" label";
}

TEST_F(BPECrownApplicationPDFGeneratorTest, TemplateFailuresWriteNothing)
{
    BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
    EXPECT_FALSE(BPECrownApplicationPDFGenerator::generate(snapshotWithRows(3), outputPath(), &error,
                                                           m_folder.filePath(u"missing.pdf"_s)));
    // A template path that does not exist reports templateNotFound and leaves no output file.
    EXPECT_EQ(error, BPECrownApplicationPDFError::templateNotFound());
    EXPECT_EQ(error.description(),
              u"Velorine could not find the bundled BPE Crown application PDF template."_s);
    EXPECT_FALSE(QFile::exists(outputPath()));

    const QString notAPdf = m_folder.filePath(u"template.pdf"_s);
    // A CSV file under a .pdf name is found but cannot be loaded, a different error from a missing
    // template.
    writeFile(notAPdf, "Exhibition,Year,Section\nNot a form\n");
    EXPECT_FALSE(
        BPECrownApplicationPDFGenerator::generate(snapshotWithRows(3), outputPath(), &error, notAPdf));
    EXPECT_EQ(error, BPECrownApplicationPDFError::cannotLoadTemplate());
    EXPECT_EQ(error.description(),
              u"Velorine could not load the bundled BPE Crown application PDF template."_s);
    EXPECT_FALSE(QFile::exists(outputPath()));
}

TEST_F(BPECrownApplicationPDFGeneratorTest, WritingReplacesAnEarlierFileOrLeavesItWhole)
{
    writeFile(outputPath(), "earlier document");
    generate(snapshotWithRows(3));
    EXPECT_TRUE(readFile(outputPath()).startsWith("%PDF-")) << "an earlier file is replaced";

    writeFile(outputPath(), "earlier document");
    // Files may grow no larger than a few bytes while this runs, so the new document cannot be
    // written; the process is told so by an error, not a signal.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered to 64 bytes, so the original limit can be restored
    // afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
    const auto result = BPECrownApplicationPDFGenerator::generate(snapshotWithRows(3), outputPath(), &error);
    // The limit and the handler are restored before any expectation runs, so later writes in this
    // test program are not cut short.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result);
    EXPECT_EQ(error.kind(), BPECrownApplicationPDFError::Kind::fileWriteFailed);
    EXPECT_TRUE(error.description().contains(outputPath())) << error.description().toStdString();
    // The earlier content survives whole, and the folder holds only application.pdf, so nothing
    // the failed attempt created is left behind.
    EXPECT_EQ(readFile(outputPath()), "earlier document");
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{u"application.pdf"_s})
        << "no temporary file is left";

    EXPECT_EQ(BPECrownApplicationPDFError::cannotWritePDF(u"/tmp/x.pdf"_s).description(),
              u"Velorine could not write the BPE application PDF to /tmp/x.pdf."_s);
    EXPECT_EQ(BPECrownApplicationPDFError::cannotCreatePDF().description(),
              u"Velorine could not create the BPE application PDF."_s);
}

// A career in any script shows every field and every table cell with ink, and pdftotext reads
// each back as written wherever an installed typeface draws it (the mark where none does).
TEST_F(BPECrownApplicationPDFGeneratorTest, CareersInEveryScriptShowEveryFieldAndCellAndReadBack)
{
    const struct {
        const char *script;
        QString name;
        QStringList address;
        QString postcode;
        QString email;
        QString exhibition;
        QString section;
    } careers[] = {
        {"Latin",
         u"Anne-Marie Łukasiewicz-Nørgaard"_s,
         {u"12 Rue de l'Église"_s, u"Zürich"_s},
         u"AB1 2CD"_s,
         u"anne@example.org"_s,
         u"Salón de Fotografía"_s,
         u"Naturaleza"_s},
        {"Greek",
         u"Ελένη Παπαδοπούλου"_s,
         {u"Οδός Αθηνάς 12"_s, u"Αθήνα"_s},
         u"105 51"_s,
         u"eleni@example.gr"_s,
         u"Διεθνής Έκθεση"_s,
         u"Φύση"_s},
        {"Cyrillic",
         u"Анна Сергеевна Иванова"_s,
         {u"ул. Ленина 5"_s, u"Москва"_s},
         u"101000"_s,
         u"анна@пример.рф"_s,
         u"Международный салон"_s,
         u"Природа"_s},
        {"Arabic",
         u"فاطمة عبدالله"_s,
         {u"شارع الملك فهد"_s, u"الرياض"_s},
         u"12211"_s,
         u"fatima@example.sa"_s,
         u"صالون الفن"_s,
         u"طبيعة"_s},
        {"CJK",
         u"山田 花子"_s,
         {u"東京都千代田区"_s, u"丸の内1丁目"_s},
         u"100-0005"_s,
         u"hanako@example.jp"_s,
         u"国際写真展"_s,
         u"自然"_s},
        {"Korean",
         u"김민수"_s,
         {u"서울특별시 종로구"_s, u"세종대로 175"_s},
         u"03154"_s,
         u"minsu@example.kr"_s,
         u"국제 사진전"_s,
         u"자연"_s},
        // pdftotext reads glyphs in the order they stand: a vowel sign drawn before its consonant
        // (ि) would read before it, and a mark placed over the next letter (ं) after it, so these
        // words have none.
        {"Devanagari and Thai",
         u"अनीता देसाई"_s,
         {u"पुणे"_s, u"กรุงเทพ"_s},
         u"411001"_s,
         u"anita@example.in"_s,
         u"फोटो सैलून"_s,
         u"ภาพถ่าย"_s},
        {"pictographs",
         u"Studio \U0001F4F7 Lens"_s,
         {u"\U0001F1EC\U0001F1E7 London"_s, u"\U0001F600 Club"_s},
         u"SW1A 1AA"_s,
         u"studio@example.org"_s,
         u"\U0001F4F7 Salon"_s,
         u"\U0001F1EC\U0001F1E7 Open"_s},
    };
    const double height =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))
            ->mediaBox(0)
            .height();
    for (const auto &career : careers) {
        BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(0);
        snapshot.applicantName = career.name;
        snapshot.photographicQualifications = u"EFIAP/g GPU Crown2 BPE2"_s;
        snapshot.addressLines = career.address;
        snapshot.postcode = career.postcode;
        snapshot.email = career.email;
        // Two rows with 3 and 12 acceptances give one-digit and two-digit cells to find in the
        // acceptances column.
        snapshot.evidenceRows = {
            {u"a"_s, career.exhibition, u"2024"_s, career.section, 3, std::nullopt},
            {u"b"_s, career.exhibition + u" 2"_s, u"2023"_s, career.section, 12, std::nullopt},
        };
        generate(snapshot);
        ASSERT_EQ(runTool(u"qpdf"_s, {u"--check"_s, outputPath()}).exitCode, 0) << career.script;
        const QImage page = renderPage(outputPath(), 1, 144);
        ASSERT_FALSE(page.isNull());

        const struct {
            QString text;
            QRectF rect;
            double size;
        } shown[] = {
            {career.name, QRectF(79.37008, 754.0157, 189.92122, 13.6063), 8.5},
            {snapshot.photographicQualifications, QRectF(428.0315, 754.0157, 127.5591, 13.6063), 8.5},
            {career.address[0], QRectF(90.70866, 736.1575, 464.88194, 13.6063), 8.5},
            {career.address[1], QRectF(39.68504, 718.2992, 306.14176, 13.6063), 8.5},
            {career.postcode, QRectF(93.54331, 682.5827, 104.88189, 13.6063), 8.5},
            {career.email, QRectF(257.9528, 682.5827, 297.6378, 13.6063), 8.5},
            {snapshot.evidenceRows[0].exhibition, QRectF(42, 596 - 17, 108, 13), 7.8},
            {u"2024"_s, QRectF(42 + 112, 596 - 17, 32, 13), 7.8},
            {career.section, QRectF(42 + 147, 596 - 17, 55, 13), 7.8},
            {u"3"_s, QRectF(42 + 205, 596 - 17, 34, 13), 7.8},
            {snapshot.evidenceRows[1].exhibition, QRectF(42, 582.5 - 17, 108, 13), 7.8},
            {career.section, QRectF(42 + 147, 582.5 - 17, 55, 13), 7.8},
            {u"12"_s, QRectF(42 + 205, 582.5 - 17, 34, 13), 7.8},
        };
        for (const auto &item : shown) {
            // Fields are drawn at 8.5 points and table cells at 7.8, and drawableText is asked at
            // the same size so its marks match the page.
            const QString expected = PdfPageWriter::drawableText(item.text, PdfPageWriter::font(item.size));
            // When test fonts are required, or an installed typeface draws the text, it must come
            // through exactly, with no marks.
            if (testFontsRequired() || installedTypefaceDraws(item.text)) {
                EXPECT_EQ(expected, item.text) << career.script;
            }
            // pdftotext reads back only the given rectangle, so every item must land in its own
            // cell.
            EXPECT_EQ(textInside(outputPath(), 1, height, item.rect), expected)
                << career.script << ": " << item.text.toStdString();
            // Table cells are smaller than fields, so 9 or more dark pixels are enough to show
            // that ink was drawn.
            EXPECT_GT(inkInside(page, item.rect), 8) << career.script << ": " << item.text.toStdString();
        }
    }
}

// A Hindi salon as the oldest evidence row, with a space in its name, leaves every later text its
// letters: the Greek, Cyrillic and Polish rows and fields of the same application, and those of
// an application made afterwards without any Devanagari, read back as written.
TEST_F(BPECrownApplicationPDFGeneratorTest, AHindiSalonLeavesEveryOtherTextItsLetters)
{
    const QString hindi = u"फ़ोटो प्रदर्शनी"_s;
    // The test is skipped unless an installed typeface draws the Hindi name, since without one
    // nothing here tests the case.
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(hindi);
    const double height =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))
            ->mediaBox(0)
            .height();
    // The second list has no Devanagari and is generated after the first, so anything the first
    // generation leaves behind in the generator would show in its reading.
    const QStringList exhibitions[] = {
        {hindi, u"Ωmega Salon"_s, u"Москва"_s, u"Łódź Foto"_s, u"Open Light"_s},
        {u"Ωmega Москва"_s, u"Łódź"_s, u"Open Light"_s},
    };
    for (const QStringList &names : exhibitions) {
        BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(0);
        snapshot.applicantName = u"Ελένη Παπαδοπούλου"_s;
        snapshot.addressLines = {u"ул. Ленина 5"_s, u"Gdańsk"_s};
        for (qsizetype i = 0; i < names.size(); ++i)
            snapshot.evidenceRows.append({u"r%1"_s.arg(i), names[i], u"2024"_s, u"CP"_s, 1, std::nullopt});
        generate(snapshot);
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Row i stands 13.5 points below row i - 1, starting from the first row's box at 579.
            EXPECT_EQ(textInside(outputPath(), 1, height, QRectF(42, 596 - 17 - 13.5 * double(i), 108, 13)),
                      names[i]);
        }
        EXPECT_EQ(textInside(outputPath(), 1, height, QRectF(79.37008, 754.0157, 189.92122, 13.6063)),
                  snapshot.applicantName);
        EXPECT_EQ(textInside(outputPath(), 1, height, QRectF(90.70866, 736.1575, 464.88194, 13.6063)),
                  snapshot.addressLines[0]);
        EXPECT_EQ(textInside(outputPath(), 1, height, QRectF(39.68504, 718.2992, 306.14176, 13.6063)),
                  snapshot.addressLines[1]);
    }
}

// A field corrected in another program, which sets its value and asks viewers to draw the
// fields themselves, is drawn by poppler with the form's font: every character and every space
// of a Latin, Greek or Cyrillic correction shows.
TEST_F(BPECrownApplicationPDFGeneratorTest, AFieldCorrectedInAnotherProgramKeepsItsSpaces)
{
    // The generator's output is edited with qpdf as another program would edit it: /V replaced,
    // NeedAppearances set, and the result written to edited.pdf.
    generate(snapshotWithRows(3));
    const struct {
        std::string field;
        QString value;
        QRectF rect;
    } corrections[] = {
        {"applicant_name", u"Anne-Marie O'Neil Smith"_s, QRectF(79.37008, 754.0157, 189.92122, 13.6063)},
        {"address_line_1", u"Οδός Αθηνάς 12, Αθήνα"_s, QRectF(90.70866, 736.1575, 464.88194, 13.6063)},
        {"address_line_2", u"ул. Ленина 5, Москва"_s, QRectF(39.68504, 718.2992, 306.14176, 13.6063)},
        {"postcode", u"Ærø 8001 Łódź"_s, QRectF(93.54331, 682.5827, 104.88189, 13.6063)},
    };
    const QString edited = outputPath(u"edited.pdf"_s);
    {
        const std::string source = outputPath().toStdString();
        const std::string target = edited.toStdString();
        QPDF pdf;
        pdf.processFile(source.c_str());
        QPDFAcroFormDocumentHelper form(pdf);
        for (QPDFFormFieldObjectHelper field : form.getFormFields()) {
            for (const auto &correction : corrections) {
                if (field.getFullyQualifiedName() == correction.field)
                    field.getObjectHandle().replaceKey(
                        "/V", QPDFObjectHandle::newUnicodeString(correction.value.toStdString()));
            }
        }
        // NeedAppearances asks viewers to draw the fields anew, so poppler ignores the generator's
        // appearances and uses /DA's font from the form's resources.
        form.setNeedAppearances(true);
        QPDFWriter writer(pdf, target.c_str());
        writer.write();
    }

    const double height =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))
            ->mediaBox(0)
            .height();
    const QImage page = renderPage(edited, 1, 144);
    ASSERT_FALSE(page.isNull());
    for (const auto &correction : corrections) {
        EXPECT_EQ(textInside(edited, 1, height, correction.rect), correction.value) << correction.field;
        EXPECT_GT(inkInside(page, correction.rect), 20) << correction.field;
    }
}

// A field in a script beyond the page font's, corrected in another program that asks viewers to
// draw the fields themselves, is drawn by poppler with the fonts of the form's resources: a Korean
// name with other syllables than it had, a Devanagari address with other letters, and a Cyrillic
// address all show their ink and read back as corrected.
TEST_F(BPECrownApplicationPDFGeneratorTest, FieldsInAnyScriptCanBeCorrectedAndRedrawnElsewhere)
{
    BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(3);
    snapshot.applicantName = u"김민수"_s;
    snapshot.addressLines = {u"नई दिल्ली"_s, u"ул. Ленина 5"_s};
    const struct {
        std::string field;
        QString value;
        QRectF rect;
    } corrections[] = {
        {"applicant_name", u"박지영 서울"_s, QRectF(79.37008, 754.0157, 189.92122, 13.6063)},
        {"address_line_1", u"मुंबई भारत"_s, QRectF(90.70866, 736.1575, 464.88194, 13.6063)},
        {"address_line_2", u"пр. Мира 7, Казань"_s, QRectF(39.68504, 718.2992, 306.14176, 13.6063)},
    };
    // Each correction must be drawable by an installed typeface, or the test is skipped, because
    // poppler could not show its ink.
    for (const auto &correction : corrections) {
        VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(correction.value);
    }
    // The original values in Korean, Devanagari and Cyrillic put those scripts' glyphs into the
    // form's font before the corrections replace them.
    generate(snapshot);
    const QString edited = outputPath(u"edited.pdf"_s);
    {
        const std::string source = outputPath().toStdString();
        const std::string target = edited.toStdString();
        // The same edit as in the test above, here with corrections in scripts beyond the page
        // font.
        QPDF pdf;
        pdf.processFile(source.c_str());
        QPDFAcroFormDocumentHelper form(pdf);
        for (QPDFFormFieldObjectHelper field : form.getFormFields()) {
            for (const auto &correction : corrections) {
                if (field.getFullyQualifiedName() == correction.field)
                    field.getObjectHandle().replaceKey(
                        "/V", QPDFObjectHandle::newUnicodeString(correction.value.toStdString()));
            }
        }
        form.setNeedAppearances(true);
        QPDFWriter writer(pdf, target.c_str());
        writer.write();
    }

    const double height =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))
            ->mediaBox(0)
            .height();
    const QImage page = renderPage(edited, 1, 144);
    ASSERT_FALSE(page.isNull());
    for (const auto &correction : corrections) {
        EXPECT_EQ(textInside(edited, 1, height, correction.rect), correction.value) << correction.field;
        EXPECT_GT(inkInside(page, correction.rect), 20) << correction.field;
    }
}

// The qualifications shrink in tenths of a point until they fit their narrow field, down to 5.5
// points; what is still too wide then is cut with an ellipsis. /DA names the size drawn.
TEST_F(BPECrownApplicationPDFGeneratorTest, QualificationsShrinkToFitTheirFieldThenAreCut)
{
    const QRectF field(428.0315, 754.0157, 127.5591, 13.6063);
    const struct {
        QString value;
        double smallest;
        double largest;
        bool whole;
    } cases[] = {
        {u"ARPS EFIAP"_s, 8.5, 8.5, true},
        {u"EFIAP/d8 GMIAAP GPU Crown5 BPE5 UKICPG-10"_s, 5.5, 8.4, true},
        {u"EFIAP/d8 GMIAAP GPU Crown5 BPE5 UKICPG-10 Hon. FRPS MPAGB"_s, 5.5, 5.5, false},
    };
    const double height =
        PdfFormEditor::open(readFile(BPECrownApplicationPDFGenerator::templateResourcePath()))
            ->mediaBox(0)
            .height();
    for (const auto &c : cases) {
        BPECrownApplicationPDFSnapshot snapshot = snapshotWithRows(3);
        snapshot.photographicQualifications = c.value;
        generate(snapshot);

        const QJsonObject json = qpdfJson(outputPath());
        const QJsonArray fields = json.value(u"acroform"_s).toObject().value(u"fields"_s).toArray();
        ASSERT_EQ(fields.size(), 7);
        // fields[1] is the qualifications field, second in the form's order.
        const QJsonObject widget = jsonObject(json, fields[1].toObject().value(u"object"_s).toString());
        // A /DA such as "/DejaVuSansCondensed 8.5 Tf 0 g" splits into five tokens, with the size
        // second; qpdf's "u:" prefix sticks to the first token and leaves index 1 alone.
        const QStringList appearance = widget.value(u"/DA"_s).toString().split(u' ');
        ASSERT_EQ(appearance.size(), 5) << widget.value(u"/DA"_s).toString().toStdString();
        const double size = appearance[1].toDouble();
        EXPECT_GE(size, c.smallest) << c.value.toStdString();
        EXPECT_LE(size, c.largest) << c.value.toStdString();
        // The value in /V keeps the whole text even when the drawn text is cut.
        EXPECT_EQ(fields[1].toObject().value(u"value"_s).toString(), u"u:"_s + c.value)
            << "the value stays whole";

        const QString text = textInside(outputPath(), 1, height, field);
        if (c.whole) {
            EXPECT_EQ(text, c.value);
        } else {
            EXPECT_TRUE(text.startsWith(u"EFIAP/d8 GMIAAP GPU Crown5 BPE5"_s)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(u"\u2026"_s)) << text.toStdString();
        }
        QRectF drawn;
        for (const Word &word : pageWords(outputPath()).value(0)) {
            // Word boxes are gathered by their centres, since a box may stand taller than the
            // field.
            if (field.contains(word.box.center()))
                drawn = drawn.united(word.box);
        }
        expectInside(drawn, field, c.value.toStdString().c_str());
        if (size < 8.5) {
            // "No further than it must" means the shrunk text fills over 95% of the field less 4
            // points: above 0.95 * 123.5591, about 117.4 points.
            EXPECT_GT(drawn.width(), 0.95 * (field.width() - 4)) << "shrunk no further than it must";
        }
    }
}

// The evidence rows, the table headers and the declaration are drawn at the sizes of the layout,
// tenths of a point included: the heights of words in one weight keep the sizes' proportions.
TEST_F(BPECrownApplicationPDFGeneratorTest, TextsAreDrawnAtTheSizesOfTheLayout)
{
    generate(snapshotWithRows(1));
    const QList<Word> words = pageWords(outputPath()).value(0);
    const auto heightOf = [&](const QString &phrase) { return phraseBox(words, phrase).height(); };
    // Within one weight a word's box height scales with its size, so these two 9-point phrases
    // serve as rulers: a 7.8-point row must measure 7.8 / 9, about 0.867, of "Signed".
    const double signedHeight = heightOf(u"Signed"_s);    // system 9
    const double forHeight = heightOf(u"For BPE use:"_s); // bold 9
    ASSERT_GT(signedHeight, 0);
    ASSERT_GT(forHeight, 0);
    const struct {
        QString phrase;
        double size;
        double ninePointHeight;
    } cases[] = {
        {u"Salon 1"_s, 7.8, signedHeight},
        {u"Completed forms"_s, 8, signedHeight},
        {u"Exhibition"_s, 8.5, forHeight},
        {u"Total Points"_s, 9, forHeight},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(heightOf(c.phrase) / c.ninePointHeight, c.size / 9, 0.003) << c.phrase.toStdString();
}
