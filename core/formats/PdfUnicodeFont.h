#pragma once

// A composite PDF font with which a viewer can draw any Latin, Greek or Cyrillic text a user
// types into a form field, for a form's default resources.
//
// Its character codes are the characters' own code points (two bytes each, Identity-H), mapped
// to the typeface's glyphs by a CIDToGIDMap, so that every character has a code of its own even
// where the typeface draws two characters with one glyph; /ToUnicode maps every code back to
// its character, and /W gives every code its width. A viewer that composes a corrected field
// finds the code of each typed character through /ToUnicode. The embedded TrueType program keeps
// the typeface's glyph numbers and holds the outlines of those characters only.

#include <QList>
#include <QRawFont>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace PdfUnicodeFont {

// The code points the font maps when the typeface draws them: Latin (with its extensions and
// combining marks), Greek, Cyrillic, general punctuation, currency and letterlike symbols.
QList<char32_t> coveredCodePoints(const QRawFont &typeface);

// Makes the font's objects in `pdf` and gives its Type0 font dictionary (indirect); a null
// handle when the typeface has no TrueType outlines to embed.
QPDFObjectHandle make(QPDF &pdf, const QRawFont &typeface);

} // namespace PdfUnicodeFont
