#pragma once

// Writes a TrueType program that holds some glyphs of one or more typefaces, for embedding in a
// PDF font whose codes choose glyphs by number (a CIDToGIDMap): glyph 0 is the first typeface's
// .notdef, the glyphs kept follow it numbered afresh, typeface by typeface, and a composite glyph
// refers to its parts by their new numbers.
//
// The program is in the units per em of the first typeface. The glyphs of the other typefaces are
// scaled to them (outlines, composite offsets, advances and side bearings, rounded to whole
// units) and lose their hinting instructions, which call functions and read values of their own
// typeface's programs; the first typeface's glyphs keep theirs, with its hinting programs. The
// program has no character map: a PDF maps codes to glyph numbers itself.
//
// A typeface of other outlines than TrueType's (the cubic curves of a CFF program, as the CJK
// typefaces of a desktop have them) gives its glyphs as the font engine draws them, converted to
// quadratic contours within a quarter of a unit, without hinting; so a program holds every glyph
// asked for whatever the outlines of the typefaces it takes them from, and a typeface of a
// collection (.ttc, .otc) gives its own face's glyphs as the font engine loaded it.
//
// A typeface's tables are read with bounds: a glyph whose data runs past its table is kept as an
// empty glyph rather than read beyond it.

#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <optional>

namespace TrueTypeSubset {

struct Source {
    QRawFont typeface;
    // The typeface's glyph numbers to keep; the glyphs a composite one is built from come with it.
    QList<int> glyphs;
};

struct Program {
    QByteArray bytes;
    int unitsPerEm = 0;
    // For each source, the number in the program of each of its glyphs kept.
    QList<QHash<int, int>> glyphNumbers;
    // The advance width of each glyph of the program, in its units.
    QList<int> advances;
    // The union of the glyphs' boxes, and the first typeface's ascent, descent and capital
    // height, in the program's units.
    QRect box;
    int ascent = 0;
    int descent = 0;
    int capHeight = 0;
};

// The program, named `family` and `postScriptName`; nothing when the first source is no typeface
// with TrueType or CFF outlines (a source after it that is none adds no glyph).
std::optional<Program> write(const QList<Source> &sources, const QString &family,
                             const QString &postScriptName);

} // namespace TrueTypeSubset
