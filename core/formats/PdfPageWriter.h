#pragma once

// Draws the pages of a new PDF in memory with QPdfWriter, in PDF page coordinates: points, origin
// at the lower left corner of the page, y upwards, rectangles given by their lower left corner.
//
// QPdfWriter rounds a page size to whole points, so its media box can differ from the one asked
// for by a fraction of a point. Drawing is placed so that every coordinate lands exactly where it
// is meant to in PDF user space; the caller then sets the exact media box on the written pages
// (PdfFormEditor::setMediaBox). The writer works at ten device units a point, so that text is
// drawn at the tenth of a point asked for rather than at the whole point a 72 dpi device rounds
// it to.
//
// Text is drawn on one line, cut with an ellipsis at its tail when it is wider than its rectangle,
// and aligned to the rectangle's top. Each character cluster is drawn in the page font when it
// has the glyphs, else in an installed typeface that has them (PdfFontFallback), else as one
// replacement mark; the written fonts' character maps name the text drawn (PdfGlyphTextMap).

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class PdfPageWriter
{
public:
    // A writer for pages of the size of `mediaBox` (its lower left corner is the origin of the
    // coordinates). isValid() tells whether painting could begin.
    explicit PdfPageWriter(const QRectF &mediaBox);
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter &) = delete;
    PdfPageWriter &operator=(const PdfPageWriter &) = delete;

    bool isValid() const;

    // The page font of drawn documents, embedded in them, at a size in points. DejaVu Sans
    // Condensed keeps the widths of a desktop system font, so that the texts fit their boxes.
    static QFont font(double pointSize, bool bold = false);

    // Starts the next page: the first call starts page 1. Each page's drawing state (clip,
    // transformation) starts afresh.
    void beginPage();

    void fillRect(const QRectF &rect, const QColor &color);
    void drawText(const QString &text, const QRectF &rect, const QFont &font, const QColor &color,
                  Qt::Alignment horizontalAlignment = Qt::AlignLeft);
    // Draws the image scaled to fill the rectangle, without compression losses.
    void drawImage(const QRectF &rect, const QImage &image);

    // The text as drawText would show it in `width` points: marks where nothing draws a cluster,
    // cut with "…" when wider.
    QString fittedText(const QString &text, const QFont &font, double width) const;
    // The width in points of the whole text as drawText would draw it, on one line.
    double textWidth(const QString &text, const QFont &font) const;
    // The height of one line of text in the font, in points: ascent plus descent.
    double lineHeight(const QFont &font) const;

    // The text with every character cluster that no installed typeface with outlines can draw
    // replaced by one replacement mark (U+FFFD, or "?" where the font has none), so that nothing
    // vanishes silently or prints as an empty box.
    static QString drawableText(const QString &text, const QFont &font);
    // Whether an installed typeface with outlines draws every character cluster of the text, so
    // that no replacement mark stands for any of it.
    static bool drawsWhole(const QString &text, const QFont &font);

    // Ends painting and gives the document's bytes; empty when painting failed. The same drawing
    // gives the same bytes in every process and at any time: the document carries no time of
    // writing, its identifier is a digest of its content, and nothing in it follows the order of
    // a hash table (GlyphRunOrder, PdfSubsetTags).
    QByteArray finish();

private:
    QRectF deviceRect(const QRectF &pageRect) const;

    struct Private;
    std::unique_ptr<Private> d;
};
