#pragma once

// Edits a PDF held in memory with qpdf: adds single-line text fields to its pages, sets page
// boxes, and writes the document once.
//
// Rectangles are in a page's default user space, in points: (x, y) is the lower left corner,
// y grows upwards. Field values keep their exact text in any script (/V is a Unicode string).
// Every field gets an appearance that draws its value as drawn pages draw text (PdfPageWriter:
// the page font, an installed typeface for what it lacks, a replacement mark for what no
// typeface draws), so that every viewer shows it as written, whatever the script. The form's
// resources hold an embedded font of the page font (PdfUnicodeFont), one of each other typeface
// that draws a value, and one for each set of typefaces that together draw a value. A field's /DA names the font of a typeface that draws its whole
// value where one does; else a font that merges the glyphs of the typefaces that draw its parts
// (Latin of the page font and Bengali of another, say); else, where one typeface draws all of it
// that any draws, that one's. The font holds the Latin, Greek and Cyrillic its typefaces draw,
// and every letter of the scripts of the values it stands for that they draw, whichever typeface
// drew them in the appearance. So a viewer that draws a field itself, or what a user types when
// correcting it, finds its glyphs.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

struct PdfTextField {
    QString name;
    QRectF rect;
    QString value;
    double fontSize = 12;
    // When above 0 and below fontSize: a value too wide for the field is drawn smaller, down to
    // this size, before it is cut at its tail.
    double minimumFontSize = 0;
};

class PdfFormEditor
{
public:
    ~PdfFormEditor();
    PdfFormEditor(const PdfFormEditor &) = delete;
    PdfFormEditor &operator=(const PdfFormEditor &) = delete;

    // Opens the document in `bytes`; nothing (with qpdf's reason in `error`) when they are not a
    // PDF that can be read.
    static std::unique_ptr<PdfFormEditor> open(const QByteArray &bytes, QString *error = nullptr);

    int pageCount() const;

    // The page's media box (inherited from its parents when the page has none of its own).
    QRectF mediaBox(int pageIndex) const;
    // Gives the page exactly this media box.
    void setMediaBox(int pageIndex, const QRectF &box);

    // Adds a text-field widget to the page: no border, clear background, the value on one line,
    // vertically centred, in black at the given size (or the size it shrinks to). False when the
    // page does not exist.
    bool addTextField(int pageIndex, const PdfTextField &field);

    // Removes the document information dictionary and the XMP metadata stream, so that the
    // document names no producer or creator.
    void removeDocumentInformation();

    // The edited document's bytes; nothing (with the reason in `error`) when it cannot be written.
    // The same document with the same edits gives the same bytes: the identifier keeps the
    // document's own first part, and its second is a digest of the content written.
    std::optional<QByteArray> save(QString *error = nullptr);

private:
    PdfFormEditor();

    struct Private;
    std::unique_ptr<Private> d;
};
