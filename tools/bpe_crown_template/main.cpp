// Draws Velorine's stand-in for the BPE Crown Award application form: one A4 page with a title
// block and the applicant's area at the top (labels beside the boxes where Velorine places its
// text fields, and the "Crown applied for" box) and a blank evidence table and declaration below.
// Velorine keeps only the part above y 650 of this page and draws the rest itself, so the lower
// part only shows the form's structure. The association's own form can replace the output file.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "formats/PdfFormEditor.h"
#include "formats/PdfPageWriter.h"

namespace {

// A4 in points.
const QRectF pageBox(0, 0, 595.2756, 841.8898);
// Height of every box fieldBox() draws.
const double fieldHeight = 13.6063;
// Full-width items span rightEdge - leftMargin, which is 515.90496 points.
const double leftMargin = 39.68504;
const double rightEdge = 555.59;

// Colours given as RGB byte values: ink for text and frames, brand for the title band and rules,
// fieldFill and rule for the boxes, faint for the table lines.
const QColor ink(0x11, 0x18, 0x27);
const QColor brand(0x1f, 0x3a, 0x5f);
const QColor fieldFill(0xee, 0xf2, 0xf7);
const QColor rule(0x8a, 0x96, 0xa8);
const QColor faint(0xc9, 0xd0, 0xda);

// Draws a border as four filled strips of the given width laid inside r, so the outline never
// reaches past r's edges.
void frame(PdfPageWriter &page, const QRectF &r, double width, const QColor &colour)
{
    page.fillRect(QRectF(r.x(), r.y(), r.width(), width), colour);
    page.fillRect(QRectF(r.x(), r.y() + r.height() - width, r.width(), width), colour);
    page.fillRect(QRectF(r.x(), r.y(), width, r.height()), colour);
    page.fillRect(QRectF(r.x() + r.width() - width, r.y(), width, r.height()), colour);
}

// A box the applicant writes in: a light fill with a rule along its foot.
void fieldBox(PdfPageWriter &page, double x, double y, double width)
{
    page.fillRect(QRectF(x, y, width, fieldHeight), fieldFill);
    // The rule sits at y itself, the box's lowest edge, because y grows upward here: the title
    // band lies at 795–833 near the top of the 842-point page.
    page.fillRect(QRectF(x, y, width, 0.5), rule);
}

void label(PdfPageWriter &page, const QString &text, double x, double y, double width,
           Qt::Alignment alignment = Qt::AlignLeft)
{
    // The text is raised 1.5 points inside a 12-point-high rect and set at 8.5 points, so it sits
    // within a row of height fieldHeight.
    page.drawText(text, QRectF(x, y + 1.5, width, 12), PdfPageWriter::font(8.5), ink, alignment);
}

void drawTitleBlock(PdfPageWriter &page)
{
    // The band runs from y 795 to 833 across the full margin-to-edge width.
    page.fillRect(QRectF(leftMargin, 795, rightEdge - leftMargin, 38), brand);
    page.drawText(QStringLiteral("BPE"), QRectF(50, 803, 56, 24), PdfPageWriter::font(20, true), Qt::white);
    page.drawText(QStringLiteral("Crown Award Application Form"), QRectF(110, 811, 300, 20),
                  PdfPageWriter::font(15, true), Qt::white);
    page.drawText(QStringLiteral("Complete every box; list your acceptances in the table below."),
                  QRectF(110, 798, 300, 11), PdfPageWriter::font(8), Qt::white);
    page.drawText(QStringLiteral("Editable template v7"), QRectF(420, 812, 125, 12), PdfPageWriter::font(8),
                  Qt::white, Qt::AlignRight);
}

void drawApplicantArea(PdfPageWriter &page)
{
    // The name row sits at y 754.0157, and each later row is about 17.858 points lower, for
    // example 754.0157 - 736.1575 = 17.8582.
    label(page, QStringLiteral("Name"), leftMargin, 754.0157, 38);
    fieldBox(page, 79.37008, 754.0157, 189.92122);
    label(page, QStringLiteral("Photographic qualifications"), 280, 754.0157, 144, Qt::AlignRight);
    fieldBox(page, 428.0315, 754.0157, 127.5591);

    label(page, QStringLiteral("Address"), leftMargin, 736.1575, 48);
    // The first address box starts after its label; the two continuation boxes start at the left
    // margin.
    fieldBox(page, 90.70866, 736.1575, 464.88194);
    fieldBox(page, leftMargin, 718.2992, 306.14176);
    fieldBox(page, leftMargin, 700.4409, 306.14176);

    label(page, QStringLiteral("Crown applied for"), 380, 723, 106, Qt::AlignRight);
    // The "Crown applied for" box is outlined in ink instead of filled like the other boxes,
    // spanning x 489.5 to 568.5.
    frame(page, QRectF(489.5, 719.5, 79, 19), 0.75, ink);

    label(page, QStringLiteral("Postcode"), leftMargin, 682.5827, 52);
    fieldBox(page, 93.54331, 682.5827, 104.88189);
    label(page, QStringLiteral("Email"), 215, 682.5827, 40);
    fieldBox(page, 257.9528, 682.5827, 297.6378);

    // A brand rule at y 671 closes the applicant area just above the acceptances note, which fills
    // y 653 to 666.
    page.fillRect(QRectF(leftMargin, 671, rightEdge - leftMargin, 0.75), brand);
    page.drawText(
        QStringLiteral("Acceptances: one line for each exhibition, year and section, oldest first."),
        QRectF(leftMargin, 653, rightEdge - leftMargin, 13), PdfPageWriter::font(8.5, true), ink);
}

// The blank evidence table and declaration of the printed form.
void drawLowerForm(PdfPageWriter &page)
{
    const struct {
        const char *title;
        double offset;
        double width;
    } columns[] = {{"Exhibition", 0, 108}, {"Year", 112, 32}, {"Section", 147, 55}, {"Acc.", 205, 34}};
    // Two table halves start at x 42 and 310, each 243 points wide, so they span 42–285 and
    // 310–553.
    for (double x : {42.0, 310.0}) {
        for (const auto &column : columns) {
            page.drawText(QString::fromLatin1(column.title), QRectF(x + column.offset, 600, column.width, 14),
                          PdfPageWriter::font(8.5, true), ink);
        }
        // Twenty-seven rules, 13.5 points apart, run from y 593 down to 593 - 26 × 13.5 = 242.
        for (int line = 0; line < 27; ++line)
            page.fillRect(QRectF(x, 593 - 13.5 * line, 243, 0.5), faint);
    }
    // The divider runs from y 230 to 614, covering the headings at 600–614 and every rule between.
    page.fillRect(QRectF(297.5, 230, 0.75, 384), faint);

    page.drawText(QStringLiteral("Total Points"), QRectF(433, 205, 76, 14), PdfPageWriter::font(9, true),
                  ink);
    frame(page, QRectF(509, 201, 46, 20), 0.75, ink);
    label(page, QStringLiteral("Signed"), 42, 170, 42);
    page.fillRect(QRectF(86, 172, 230, 0.75), ink);
    label(page, QStringLiteral("Date"), 340, 170, 32);
    page.fillRect(QRectF(372, 172, 130, 0.75), ink);

    // The office-use box spans y 60 to 150 across the full width.
    frame(page, QRectF(leftMargin, 60, rightEdge - leftMargin, 90), 0.75, brand);
    page.drawText(QStringLiteral("For BPE use:"), QRectF(48, 128, 120, 14), PdfPageWriter::font(9, true),
                  ink);
    label(page, QStringLiteral("Acceptances checked and agreed"), 48, 104, 190);
    label(page, QStringLiteral("Award granted   1   2   3   4   5"), 48, 80, 190);
    label(page, QStringLiteral("Signed"), 280, 104, 42);
    page.fillRect(QRectF(322, 106, 160, 0.75), ink);
    label(page, QStringLiteral("Date"), 280, 80, 32);
    page.fillRect(QRectF(322, 82, 160, 0.75), ink);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a chosen platform, Qt runs offscreen so no display is needed; a value that is
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The first argument, when given, sets the output path; otherwise the file goes into the
    // folder that VELORINE_TEMPLATES_DIR names at build time.
    const QString outputPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QStringLiteral(VELORINE_TEMPLATES_DIR "/BPE_Crown_Application_Editable_Template_v7.pdf");

    PdfPageWriter page(pageBox);
    page.beginPage();
    // Checked right after beginPage(), so a writer that failed to start stops here before any
    // drawing.
    if (!page.isValid()) {
        std::fprintf(stderr, "Cannot start drawing the form.\n");
        return 1;
    }
    drawTitleBlock(page);
    drawApplicantArea(page);
    drawLowerForm(page);
    // finish() gives the whole PDF in memory; nothing is written to disk until the save below.
    const QByteArray drawn = page.finish();

    // QPdfWriter rounds the page to whole points; the form keeps the exact A4 box.
    QString error;
    std::unique_ptr<PdfFormEditor> editor = PdfFormEditor::open(drawn, &error);
    std::optional<QByteArray> bytes;
    if (editor) {
        // Page 0's media box is set back to the exact A4 box.
        editor->setMediaBox(0, pageBox);
        bytes = editor->save(&error);
    }
    // Covers both a failed open and a failed save; error holds the message from whichever step
    // failed.
    if (!bytes) {
        std::fprintf(stderr, "Cannot make the form: %s\n", qPrintable(error));
        return 1;
    }

    QSaveFile file(outputPath);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or a failed commit leaves any earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(outputPath), qPrintable(file.errorString()));
        return 1;
    }
    std::printf("Wrote %s\n", qPrintable(outputPath));
    return 0;
}
