#pragma once

// A composite PDF font with which a viewer can draw what a user types into a form field, for a
// form's default resources: the Latin, Greek and Cyrillic of the page font, the characters of a
// script that a typeface beyond it draws, or the characters of a field whose value no one
// typeface draws whole, from each of the typefaces that draw its parts.
//
// Its character codes are two bytes each (Identity-H), mapped to the typeface's glyphs by a
// CIDToGIDMap: a character of the Basic Multilingual Plane has its own code point as its code, a
// character beyond it a code of the Private Use Area that the font leaves free. So every character
// has a code of its own, even where the typeface draws two characters with one glyph; /ToUnicode
// maps every code back to its character, and /W gives every code its width. A viewer that
// composes a corrected field finds the code of each typed character through /ToUnicode. The
// embedded TrueType program holds the glyphs of those characters only, merged into one program
// where they come from several typefaces (TrueTypeSubset).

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

struct Source {
    QRawFont typeface;
    // The code points the font takes from this typeface where it draws them.
    QList<char32_t> codePoints;
};

// Makes the font's objects in `pdf` and gives its Type0 font dictionary (indirect). Each code point
// of the sources comes from the first source that lists it and whose typeface draws it; the
// program is in the first typeface's units and carries its hinting. A null object when the first
// typeface has no TrueType or CFF outlines to embed or the font would hold no character.
QPDFObjectHandle make(QPDF &pdf, const QList<Source> &sources);

} // namespace PdfUnicodeFont
