#pragma once

// How each page of the BPE Crown application is drawn. Coordinates are PDF points from the lower
// left corner of the page, y upwards; a rectangle is (x, y, width, height) with (x, y) its lower
// left corner. Colours are fixed light ones: the document is printed on white paper.

#include <QColor>
#include <QList>
#include <QString>

#include "documents/BPECrownApplicationPDFGenerator.h"

class PdfPageWriter;

namespace BPECrownApplicationPDFGenerator {

// The award officers named in the declaration's postal note, and their postal address. The
// sentence around them is fixed; replace these two texts with the association's current ones.
QString crownAwardOfficersNames();
QString crownAwardOfficersPostalAddress();
// "Completed forms should be posted to <names>, BPE Crown Award Officers, <address>."
QString postalNote();

// The crown as written on page 1: the stored crown without its star ("BPE3"), or "No Crown".
QString crownCode(BPELevel level);

// The lines of the fuller column of a page: the smaller of its rows and its rows per column, but
// at least 1.
qint64 tallestColumnLines(qint64 rowCount, qint64 rowsPerColumn);

// The upper part of template page 1 (above y 650) as an image at twice its size, white below.
void drawTemplatePage(const BPECrownApplicationPDFTemplate &pdfTemplate, PdfPageWriter &page);

// The crown code, the first page's evidence table, the declaration when no page follows, and the
// preview banner.
void drawFirstPageOverlay(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot,
                          const QList<BPECrownApplicationEvidenceRow> &rows, qint64 rowsPerColumn,
                          bool hasMorePages);

// The title and "Page n of m" of every page after the first; pageIndex counts from 0.
void drawContinuationHeader(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot,
                            qint64 pageIndex, qint64 pageCount);

// Both column headers, the divider and the rows, the first `rowsPerColumn` rows in the left column.
void drawEvidenceTable(PdfPageWriter &page, const QList<BPECrownApplicationEvidenceRow> &rows,
                       qint64 rowsPerColumn, double top);
void drawTableHeader(PdfPageWriter &page, double x, double top);
void drawColumnDivider(PdfPageWriter &page, const QList<BPECrownApplicationEvidenceRow> &rows,
                       qint64 rowsPerColumn, double top);
void drawEvidenceRow(PdfPageWriter &page, const BPECrownApplicationEvidenceRow &row, double x, double y,
                     double width);

// Total points, signature and date lines, the postal note and the box for the association's use;
// the total stands right-aligned at totalX.
void drawDeclaration(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot, double top,
                     double totalX);

// The declaration and the footer note of the last page of a document of two or more pages.
void drawClosingNotes(PdfPageWriter &page, const BPECrownApplicationPDFSnapshot &snapshot,
                      const QList<BPECrownApplicationEvidenceRow> &rows, qint64 rowsPerColumn, double top);

} // namespace BPECrownApplicationPDFGenerator
