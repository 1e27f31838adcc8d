#pragma once

// Chooses the typeface of each character cluster of a text drawn into a PDF: the page font when
// it has glyphs for the cluster, otherwise an installed typeface that draws the cluster with
// outlines and in which Qt lays it out, otherwise nothing, and the cluster is shown as a
// replacement mark. Of those, one of the page font's look (with serifs or without, upright) comes
// first: the system's font matching's first choice for the script, else the first in the order of
// the families' names; then one of another look in the same order. Only outline glyphs count: a
// colour bitmap typeface embeds in a PDF as empty boxes. Qt shapes a script that needs a
// typeface's own tables (Thaana, the Indic scripts, Khmer, …) only in a typeface whose tables
// have it, and gives the text another typeface otherwise: a typeface with glyphs but without
// those tables would print the text as boxes, so it is not taken. A space, digit or stop inside text of a script
// that needs a typeface's own tables (Devanagari, Bengali, Tamil, …) takes that text's typeface
// where it has the glyph, since Qt would not lay it out there in a typeface without those tables.
//
// Where no typeface matches, Qt lays text out in a stand-in that draws every character as a box:
// it has no tables and no family, and asking it for its family ends the process. Every question
// put to a typeface here goes through isTypeface() first.

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <optional>

struct PdfTextCluster {
    // What is drawn: the cluster as written, or the replacement mark.
    QString text;
    // The typeface family to draw it with; empty for the page font.
    QString family;
    // No installed typeface draws the cluster: `text` is the replacement mark.
    bool replaced = false;
    // Drawn through the shaping engine: scripts that join or reorder, combining sequences and
    // invisible format characters. Single Latin, Greek, Cyrillic and common characters are drawn
    // without shaping, so that no ligature replaces letters a reader searches for.
    bool shaped = false;
};

// Every decision is kept for the process (PdfFontFallback instances share them, across threads),
// for the font configuration in force: the installed families as Qt lists them, so that a
// typeface added or removed makes them be taken afresh. Asking Qt to lay out a script it will not
// shape in a family makes it try every installed typeface in turn, seconds with a desktop's
// thousand and more, so each such question is put once a process, not once a document.
class PdfFontFallback
{
public:
    PdfFontFallback();

    // The text cut into character clusters, each with the typeface that draws it.
    QList<PdfTextCluster> clusters(const QString &text, const QFont &pageFont);

    // The font a cluster is drawn in, at the page font's size and weight.
    static QFont clusterFont(const PdfTextCluster &cluster, const QFont &pageFont);

    // What stands for a cluster no installed typeface draws: U+FFFD, or "?" where the page font
    // has no glyph for it.
    QString replacementMark(const QFont &pageFont);

    // Whether the character is drawn with a glyph of its own: spaces, joiners, direction marks
    // and variation selectors are not.
    static bool drawsInk(char32_t c);

    // Whether the font is a typeface of its own: not the stand-in that Qt draws boxes with when
    // no typeface matched.
    static bool isTypeface(const QRawFont &font);
    // The typeface's family; empty for the stand-in.
    static QString familyName(const QRawFont &font);
    // Whether the typeface draws every character of the text that shows ink, with outlines.
    static bool draws(const QRawFont &face, const QString &text);
    // Whether the family's character map has every character of the text that shows ink: false
    // means draws() is false too, without the typeface being kept loaded.
    bool maps(const QString &family, bool bold, const QString &text);

private:
    // What a typeface's look is judged by when one is chosen beside the page font.
    struct Style {
        bool serif = false;
        bool slanted = false;
        bool operator==(const Style &) const = default;
    };

    QRawFont face(const QString &family, bool bold);
    Style style(const QString &family, bool bold);
    // Whether Qt lays the cluster out in the family: a script that needs a typeface's own tables
    // is given another typeface where the family's have nothing for it.
    bool laysOut(const QString &family, bool bold, const QString &cluster);
    std::optional<QString> fallbackFamily(const QString &cluster, const QFont &pageFont);

    bool pageFontDraws(const QFont &pageFont, const QString &text);

    // The typefaces this instance has asked questions of.
    QHash<QString, QRawFont> m_faces;
};
