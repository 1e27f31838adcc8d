/*
 * Draws the application's pages onto a PdfPageWriter in PDF points, with y growing upwards, so
 * each step down the page subtracts from a top value. Page 1 is a raster of the template's upper
 * part, with the crown code overlaid and the evidence table below. Continuation pages get a header
 * and their own table. The declaration and, on continuation pages, a footer note follow the last
 * row. The row height, column positions and table column offsets set here are shared by every
 * function, and the tops that generate passes must agree with them.
 */
#include "documents/BPECrownApplicationPageDrawing.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <algorithm>
#include <cmath>

#include "formats/PdfPageWriter.h"

namespace BPECrownApplicationPDFGenerator {

namespace {

// The light appearance of the desktop's label, secondary label, separator and red colours, as
// they show on white paper.
const QColor labelColour(0x26, 0x26, 0x26);
const QColor secondaryLabelColour(0x80, 0x80, 0x80);
const QColor separatorColour(0xd9, 0xd9, 0xd9);
const QColor redColour(0xff, 0x3b, 0x30);

// The part of the template page kept on page 1: everything above this y.
const double templateCutY = 650;
// The template is drawn at twice its size; a page too large for that is drawn at the scale that
// keeps the image within this many pixels.
const double templateScale = 2;
// Example: A4 at 595 × 842 points, doubled, is about 2.0 million pixels, under the cap. A
// 14400-point square page would exceed it, so the scale becomes √(67108864 / 207360000) ≈ 0.57.
const double maximumTemplatePixels = 64.0 * 1024 * 1024;

// The left column spans 42 to 285 and the right 310 to 553; the divider is drawn at 297.5 between
// them.
const double leftColumnX = 42;
const double rightColumnX = 310;
const double columnWidth = 243;
const double rowHeight = 13.5;

struct TableColumn {
    const char *header;
    double offset;
    double width;
    Qt::Alignment alignment;
};

// Offsets are from the column's left edge; the Acc. cell ends at 205 + 34 = 239, inside the
// 243-point column.
const TableColumn exhibitionColumn{"Exhibition", 0, 108, Qt::AlignLeft};
const TableColumn yearColumn{"Year", 112, 32, Qt::AlignLeft};
const TableColumn sectionColumn{"Section", 147, 55, Qt::AlignLeft};
const TableColumn acceptancesColumn{"Acc.", 205, 34, Qt::AlignRight};

const QString previewBanner = QStringLiteral("PREVIEW \u2014 eligibility requirements not yet met");

QFont systemFont(double size)
{
    return PdfPageWriter::font(size, false);
}

QFont boldSystemFont(double size)
{
    return PdfPageWriter::font(size, true);
}

qint64 totalPoints(const BPECrownApplicationPDFSnapshot &snapshot)
{
    qint64 total = 0;
    for (const BPECrownApplicationEvidenceRow &row : snapshot.evidenceRows)
        total += row.acceptances;
    return total;
}

// 515 is the right column's x (310) plus the Acc. offset (205); 247 is 42 + 205 for the left
// column.
double totalsX(const QList<BPECrownApplicationEvidenceRow> &rows, qint64 rowsPerColumn)
{
    // The total stands under the "Acc." column of the right column once that column is used.
    return rows.size() > rowsPerColumn ? 515 : 247;
}

} // namespace

QString crownAwardOfficersNames()
{
    return QStringLiteral("the appointed award officers");
}

QString crownAwardOfficersPostalAddress()
{
    return QStringLiteral("at the address given in the current BPE rules");
}

QString postalNote()
{
    return QStringLiteral("Completed forms should be posted to ") + crownAwardOfficersNames() +
           QStringLiteral(", BPE Crown Award Officers, ") + crownAwardOfficersPostalAddress() + u'.';
}

// Any trailing asterisk in the level's raw value is dropped before it is printed.
QString crownCode(BPELevel level)
{
    QString code = rawValue(level);
    if (code.endsWith(u'*'))
        code.chop(1);
    return code;
}

qint64 tallestColumnLines(qint64 rowCount, qint64 rowsPerColumn)
{
    // At least one line, so an empty table still reserves one row's height. Example: 46 rows at 36
    // a column give 36; 10 rows give 10.
    return std::max<qint64>(1, std::min(rowCount, rowsPerColumn));
}

void drawTemplatePage(const BPECrownApplicationPDFTemplate &pdfTemplate, PdfPageWriter &page)
{
    // The raster is placed at the origin of the writer's page, so only the media box's size is
    // used here.
    const QRectF bounds(0, 0, pdfTemplate.mediaBox.width(), pdfTemplate.mediaBox.height());
    if (!pdfTemplate.document || bounds.isEmpty())
        return;
    double scale = templateScale;
    if (bounds.width() * bounds.height() * scale * scale > maximumTemplatePixels)
        scale = std::sqrt(maximumTemplatePixels / (bounds.width() * bounds.height()));
    // Truncated to whole pixels; a tiny page can give an empty size, which skips drawing.
    const QSize pixels(int(bounds.width() * scale), int(bounds.height() * scale));
    if (pixels.isEmpty())
        return;

    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return;
    // The unkept lower part stays white, leaving room for the drawn table.
    image.fill(Qt::white);
    // The renderer leaves the page's background transparent; it is laid on white here.
    const QImage rendered = pdfTemplate.document->render(0, pixels);
    if (!rendered.isNull()) {
        QPainter painter(&image);
        // Image rows run downwards from the top of the page: keep those above the cut.
        painter.setClipRect(
            QRectF(0, 0, pixels.width(), std::max(0.0, bounds.height() - templateCutY) * scale));
        painter.drawImage(QPointF(0, 0), rendered);
    }
    page.drawImage(bounds, image);
}

void drawFirstPageOverlay(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot,
                          const QList<BPECrownApplicationEvidenceRow> &rows, qint64 rowsPerColumn,
                          bool hasMorePages)
{
    // Blanks that spot of the template before the crown code is written over it.
    page.fillRect(QRectF(491, 721, 76, 16), Qt::white);
    page.drawText(crownCode(snapshot.target), QRectF(493, 723, 70, 12), boldSystemFont(9), labelColour);

    // 620 puts the table just under the 650 cut of the kept template.
    drawEvidenceTable(page, rows, rowsPerColumn, 620);

    if (!hasMorePages) {
        // 578 is 620 − 24 − 18. Example: 27 lines put the declaration top at 578 − 364.5 = 213.5.
        const double top = 578 - rowHeight * double(tallestColumnLines(rows.size(), rowsPerColumn));
        drawDeclaration(page, snapshot, top, totalsX(rows, rowsPerColumn));
    }

    if (snapshot.isPreview)
        page.drawText(previewBanner, QRectF(42, 774, 510, 13), boldSystemFont(10), redColour);
}

void drawContinuationHeader(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot,
                            qint64 pageIndex, qint64 pageCount)
{
    // The header shows no applicant data; the parameter is accepted but ignored.
    Q_UNUSED(snapshot);
    page.drawText(QStringLiteral("BPE Crown Application"), QRectF(42, 785, 360, 24), boldSystemFont(18),
                  labelColour);
    page.drawText(QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(pageCount), QRectF(470, 785, 82, 18),
                  systemFont(10), labelColour, Qt::AlignRight);
}

void drawEvidenceTable(PdfPageWriter &page, const QList<BPECrownApplicationEvidenceRow> &rows,
                       qint64 rowsPerColumn, double top)
{
    drawTableHeader(page, leftColumnX, top);
    drawTableHeader(page, rightColumnX, top);
    drawColumnDivider(page, rows, rowsPerColumn, top);
    for (qint64 i = 0; i < rows.size(); ++i) {
        // The first rowsPerColumn rows fill the left column and the rest start again at the right
        // column's top; layouts supply at most twice rowsPerColumn.
        const bool left = i < rowsPerColumn;
        const qint64 line = left ? i : i - rowsPerColumn;
        drawEvidenceRow(page, rows[i], left ? leftColumnX : rightColumnX, top - 24 - rowHeight * double(line),
                        columnWidth);
    }
}

void drawTableHeader(PdfPageWriter &page, double x, double top)
{
    for (const TableColumn &column : {exhibitionColumn, yearColumn, sectionColumn, acceptancesColumn}) {
        page.drawText(QString::fromLatin1(column.header),
                      QRectF(x + column.offset, top - 20, column.width, 14), boldSystemFont(8.5), labelColour,
                      column.alignment);
    }
}

void drawColumnDivider(PdfPageWriter &page, const QList<BPECrownApplicationEvidenceRow> &rows,
                       qint64 rowsPerColumn, double top)
{
    const double lines = double(tallestColumnLines(rows.size(), rowsPerColumn));
    // The divider runs from 6 below the header top to 3 past the tallest column's last line.
    const double bottom = top - 24 - rowHeight * lines - 3;
    page.fillRect(QRectF(297.5, bottom, 0.75, (top - 6) - bottom), separatorColour);
}

void drawEvidenceRow(PdfPageWriter &page, const BPECrownApplicationEvidenceRow &row, double x, double y,
                     double width)
{
    // The row rule and the cell rectangles are placed at fixed offsets from y, so every row
    // repeats the same pattern 13.5 points apart.
    page.fillRect(QRectF(x, y - 3, width, 0.5), separatorColour);
    const QFont font = systemFont(7.8);
    const auto cell = [&](const TableColumn &column, const QString &text) {
        page.drawText(text, QRectF(x + column.offset, y - 17, column.width, 13), font, labelColour,
                      column.alignment);
    };
    cell(exhibitionColumn, row.exhibition);
    cell(yearColumn, row.year);
    cell(sectionColumn, row.section);
    cell(acceptancesColumn, QString::number(row.acceptances));
}

void drawDeclaration(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot, double top,
                     double totalX)
{
    const double y = top;
    // The label sits 82 points left of the total; the number takes a 34-point box like the Acc.
    // cell, right-aligned under it.
    page.drawText(QStringLiteral("Total Points"), QRectF(totalX - 82, y, 76, 14), boldSystemFont(9),
                  labelColour);
    page.drawText(QString::number(totalPoints(snapshot)), QRectF(totalX, y, 34, 14), boldSystemFont(9),
                  labelColour, Qt::AlignRight);
    page.fillRect(QRectF(totalX, y - 2, 34, 1), labelColour);

    page.drawText(QStringLiteral("Signed"), QRectF(42, y - 32, 42, 14), systemFont(9), labelColour);
    page.fillRect(QRectF(86, y - 28, 230, 1), labelColour);
    page.drawText(QStringLiteral("Date"), QRectF(340, y - 32, 32, 14), systemFont(9), labelColour);
    page.fillRect(QRectF(372, y - 28, 130, 1), labelColour);

    page.drawText(postalNote(), QRectF(42, y - 60, 510, 24), systemFont(8), labelColour);
    page.drawText(QStringLiteral("Your results cannot be checked until catalogues are issued unless result "
                                 "cards for recent exhibitions are enclosed."),
                  QRectF(42, y - 84, 510, 20), boldSystemFont(8), labelColour);
    page.fillRect(QRectF(42, y - 100, 510, 1), labelColour);

    page.drawText(QStringLiteral("For BPE use:"), QRectF(42, y - 119, 120, 14), boldSystemFont(9),
                  labelColour);
    page.drawText(QStringLiteral("Acceptances checked and agreed"), QRectF(42, y - 142, 190, 14),
                  systemFont(9), labelColour);
    // The lowest text starts 165 points below the top, the figure declarationNeedsOwnPage uses to
    // keep clear of the footer.
    page.drawText(QStringLiteral("Award granted   1   2   3   4   5"), QRectF(42, y - 165, 190, 14),
                  systemFont(9), labelColour);
    page.drawText(QStringLiteral("Signed"), QRectF(270, y - 142, 42, 14), systemFont(9), labelColour);
    page.fillRect(QRectF(316, y - 138, 160, 1), labelColour);
    page.drawText(QStringLiteral("Date"), QRectF(270, y - 165, 32, 14), systemFont(9), labelColour);
    page.fillRect(QRectF(316, y - 161, 160, 1), labelColour);
}

void drawClosingNotes(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot,
                      const QList<BPECrownApplicationEvidenceRow> &rows, qint64 rowsPerColumn, double top)
{
    drawDeclaration(page, snapshot, top, totalsX(rows, rowsPerColumn));
    // The footer spans y 42 to 70, the bound declarationNeedsOwnPage keeps the declaration above.
    const QRectF footer(42, 42, 510, 28);
    // Preview runs repeat the banner in red in the footer; otherwise a grey review note is
    // printed.
    if (snapshot.isPreview) {
        page.drawText(previewBanner +
                          QStringLiteral(". Velorine has populated this form from current BPE records "
                                         "for inspection only."),
                      footer, systemFont(8), redColour);
    } else {
        page.drawText(
            QStringLiteral("Velorine has populated this application from recorded BPE results. Please "
                           "review personal and administrative details before submission."),
            footer, systemFont(8), secondaryLabelColour);
    }
}

} // namespace BPECrownApplicationPDFGenerator
