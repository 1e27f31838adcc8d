#pragma once

// The text that stretches of drawn glyphs stand for where reading them glyph by glyph would get it
// wrong: glyphs drawn in another order than their characters (a Devanagari vowel sign before its
// consonant, a repha after the letter it comes before), one glyph for several characters, or a
// glyph the typeface maps no character to. Each such stretch of a drawn run, made of whole
// character clusters, is put into a marked-content span whose /ActualText is the clusters' text in
// the order written; readers take that text instead of the glyphs' character maps. A stretch whose
// glyphs are the typeface's own glyphs of its characters, one each and in order, needs no span,
// nor does a right-to-left run, whose character maps tell its text (PdfGlyphTextMap), unless they
// tell a stretch as other characters: a glyph that another text gave its text first (a letter
// whose glyph a vocalised word gave its marks too), a bracket drawn with its mirror image's glyph.
//
// A mark drawn with no advance of its own (a vowel sign above or below its letter, an anusvara, a
// Hebrew point, an Arabic vowel) lies outside the box readers give the letter it belongs to, and
// readers in their layout mode cut the word there ("मुंबई" read as "मुब ं ई"). So a word that holds
// such a mark, in either direction, or a right-to-left stretch whose character maps tell it
// otherwise, becomes spans of its own, whole words being what readers keep together: one for each
// stretch of its glyphs that stand together on the line, so that a span never reaches over text
// drawn in another run (digits between two brackets). A mark that the typeface gives an advance
// of its own but the layout draws without one counts as such a mark. Readers lay a span's text out
// from left to right over the span's glyphs, taking them in the order they are written, and turn
// a right-to-left line around afterwards; a right-to-left run is therefore written left to right
// (PdfPageWriter), and its word's text is given in the order that the turning around makes right,
// each mirrored character (a bracket) between direction marks that keep it in its place.
//
// QPdfWriter writes each drawn glyph run as one text object on its page, with one positioning and
// one text-showing operation per glyph ("x y Td <code> Tj"). The spans are put into the written
// page contents by counting those: a page whose text objects do not match what was drawn on it is
// left as it was.

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QGlyphRun;
class QRawFont;
class QPDF;
class QTextLayout;

class PdfActualText
{
public:
    // A stretch of a drawn run's glyphs, in drawing order, and the text it stands for.
    struct Span {
        qsizetype first = 0;
        qsizetype count = 0;
        QString text;
    };
    // One drawn run: one text object on its page (counted from 0).
    struct Run {
        int page = 0;
        qsizetype glyphCount = 0;
        QList<Span> spans;
    };

    // What the character map of a typeface tells for a glyph; nothing where it cannot be known.
    using GlyphText = std::function<std::optional<QString>(const QRawFont &font, quint32 glyph)>;

    // Notes the runs about to be drawn on `page`, in drawing order: `clusters` are the character
    // clusters of `layout` (start and length in its text) that the runs' glyphs draw. A stretch
    // whose glyphs the character maps tell as other characters than its own (a glyph shared by
    // texts that give it different characters, a bracket drawn mirrored) carries its text, as a
    // word of its own in right-to-left text; `glyphText` tells what the maps give each glyph.
    void record(const QTextLayout &layout, const QList<QGlyphRun> &drawnRuns,
                const QList<std::pair<qsizetype, qsizetype>> &clusters, int page,
                const GlyphText &glyphText = {});

    // Whether any recorded stretch needs a span.
    bool hasSpans() const;

    // Puts the recorded spans into the page contents of the written document; true when a page
    // changed.
    bool mark(QPDF &document) const;

private:
    std::vector<Run> m_runs;
};
