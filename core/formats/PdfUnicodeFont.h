#pragma once

// A composite PDF font with which a viewer can draw what a user types into a form field, for a
// form's default resources: the Latin, Greek and Cyrillic of the page font, or the characters of
// a script that a typeface beyond it draws.
//
// Its character codes are two bytes each (Identity-H), mapped to the typeface's glyphs by a
// CIDToGIDMap: a character of the Basic Multilingual Plane has its own code point as its code, a
// character beyond it a code of the Private Use Area that the font leaves free. So every character
// has a code of its own, even where the typeface draws two characters with one glyph; /ToUnicode
// maps every code back to its character, and /W gives every code its width. A viewer that
// composes a corrected field finds the code of each typed character through /ToUnicode. The
// embedded TrueType program keeps the typeface's glyph numbers and holds the outlines of those
// characters only.

#include <QList>
#include <QRawFont>
#include <QString>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace PdfUnicodeFont {

// The code points of the blocks a user correcting a field in a European script may type from,
// that the typeface draws: Latin (with its extensions and combining marks), Greek, Cyrillic,
// general punctuation, currency and letterlike symbols.
QList<char32_t> coveredCodePoints(const QRawFont &typeface);

// The code points a font of the typeface holds for fields whose values hold `text`: those of
// coveredCodePoints(), every character of the text that the typeface draws, and, for each script
// of the text with at most 12,000 letters in the Basic Multilingual Plane (an alphabet, an
// abugida, the Hangul syllables), every letter of it that the typeface draws, so that a
// correction in that script can be typed. The ideographs, tens of thousands, come as the text
// uses them. In ascending order.
QList<char32_t> codePointsFor(const QRawFont &typeface, const QString &text);

// Makes the font's objects in `pdf` for the code points of `codePoints` (ascending) that the
// typeface draws and gives its Type0 font dictionary (indirect); a null object when the typeface
// has no TrueType outlines to embed or draws none of them.
QPDFObjectHandle make(QPDF &pdf, const QRawFont &typeface, const QList<char32_t> &codePoints);

} // namespace PdfUnicodeFont
