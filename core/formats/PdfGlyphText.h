#pragma once

// What each drawn glyph stands for, so that a reader who searches or copies a drawn PDF gets the
// text that was drawn.
//
// QPdfWriter embeds each typeface as a subset whose character map (/ToUnicode) names, for every
// glyph, the lowest code point in the BMP that the typeface maps to it: DejaVu's space reads as a
// tab, a CJK ideograph that shares its glyph with a Kangxi radical reads as the radical, and a
// glyph that only shaping reaches (an Arabic joining form, a Devanagari conjunct) reads as a
// presentation form or as nothing. The writer numbers a subset's glyphs in the order they are
// first drawn. This map follows the same order for every typeface it is shown, learns what each
// glyph stands for from the clusters of the texts laid out, and afterwards rewrites the character
// map of every embedded typeface whose subset it can match glyph for glyph. Where no character
// map can tell the text (glyphs in another order than their characters, one glyph for several),
// the stretch of glyphs carries its text itself (PdfActualText).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <map>
#include <utility>

#include "formats/PdfActualText.h"

class QGlyphRun;
class QPDF;
class QTextLayout;

class PdfGlyphTextMap
{
public:
    // Notes the runs about to be drawn on `page` (from 0), in drawing order, and what their glyphs
    // stand for: each cluster of `layout` (start and length in its text) gives its characters to
    // its glyphs.
    void record(const QTextLayout &layout, const QList<QGlyphRun> &drawnRuns,
                const QList<std::pair<qsizetype, qsizetype>> &clusters, int page);

    // Rewrites the character maps of the document's embedded typefaces from what was recorded,
    // and marks the stretches that no map can tell with their text. A typeface whose subset does
    // not match the recorded glyphs keeps its own map, a page whose text does not match what was
    // drawn on it stays unmarked. True when anything changed.
    bool repair(QPDF &document) const;

    // The PostScript name of a typeface, as its 'name' table gives it; empty when it has none.
    static QString postScriptName(const QRawFont &font);

private:
    struct Face {
        QRawFont font;
        // The glyph of each subset number: 0 first, then the glyphs in the order first drawn.
        QList<quint32> order{0};
        QHash<quint32, qsizetype> number{{0, 0}};
        QHash<quint32, QString> text;
    };

    Face *face(const QRawFont &font);
    static quint32 glyphOf(const QRawFont &font, char32_t c);

    std::map<QString, Face> m_faces;           // by PostScript name; entries stay where they are
    QHash<QString, QString> m_postScriptNames; // by family, style and weight
    PdfActualText m_actualText;
};
