#include "formats/PdfFontFallback.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <unicode/uchar.h>

#include "formats/GlyphRunOrder.h"
#include "platform/BoundedBytes.h"

namespace {

bool drawnWithoutShaping(const QString &cluster)
{
    const QList<uint> codes = cluster.toUcs4();
    if (codes.size() != 1)
        return false;
    const char32_t c = codes.first();
    if (!PdfFontFallback::drawsInk(c) && !QChar::isSpace(c))
        return false;
    // Only the shaping engine draws a bracket, a quotation mark or a relation mirrored where it
    // stands in right-to-left text.
    if (u_isMirrored(UChar32(c)))
        return false;
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic: return true;
    default: return false;
    }
}

// The script a cluster's letters belong to; Common for spaces, digits, punctuation and symbols.
QChar::Script clusterScript(const QString &cluster)
{
    for (const char32_t c : cluster.toUcs4()) {
        if (QChar::script(c) > QChar::Script_Common)
            return QChar::script(c);
    }
    return QChar::Script_Common;
}

// The scripts that Qt lays out only in a typeface with OpenType tables of its own for them: it
// gives a text of such a script another typeface when the one asked for has none.
bool needsTypefaceTables(QChar::Script script)
{
    return (script >= QChar::Script_Syriac && script <= QChar::Script_Sinhala) ||
           script == QChar::Script_Khmer || script == QChar::Script_Nko;
}

// What the typeface of a cluster must draw: the cluster, and for a lone character that is drawn
// mirrored in right-to-left text, its mirror image too, so that the shaping engine finds the
// mirrored glyph in the same typeface. The pair is in code point order, so that a character and
// its mirror take the same typeface.
QString withMirror(const QString &cluster)
{
    const QList<uint> codes = cluster.toUcs4();
    if (codes.size() != 1 || !u_isMirrored(UChar32(codes.first())))
        return cluster;
    const char32_t c = codes.first();
    const char32_t mirror = char32_t(u_charMirror(UChar32(c)));
    if (mirror == c)
        return cluster;
    const char32_t pair[] = {std::min(c, mirror), std::max(c, mirror)};
    return QString::fromUcs4(pair, 2);
}

// Whether a family's name says it has serifs: Noto's, DejaVu's, Liberation's and most families
// name their kind so, and a family that does not is taken for one without.
bool namedSerif(const QString &family)
{
    static const QRegularExpression serif(QStringLiteral("\\b(Serif|Mincho|Ming|Song|Batang|Myeongjo)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return serif.match(family).hasMatch();
}

QString cacheKey(const QFont &pageFont, const QString &cluster)
{
    return pageFont.family() + (pageFont.bold() ? QStringLiteral("|b|") : QStringLiteral("|r|")) + cluster;
}

} // namespace

bool PdfFontFallback::drawsInk(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return !(QChar::isSpace(c) || category == QChar::Other_Format || category == QChar::Other_Control ||
             (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF));
}

bool PdfFontFallback::isTypeface(const QRawFont &font)
{
    // Every typeface maps characters to glyphs with a 'cmap' table; the stand-in has no tables.
    return font.isValid() && !font.fontTable("cmap").isEmpty();
}

QString PdfFontFallback::familyName(const QRawFont &font)
{
    return isTypeface(font) ? font.familyName() : QString();
}

bool PdfFontFallback::draws(const QRawFont &face, const QString &text)
{
    if (!isTypeface(face))
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (!PdfFontFallback::drawsInk(c))
            continue;
        const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
        // A glyph without an outline is a bitmap (a colour emoji typeface) or an empty box.
        if (glyphs.size() != 1 || glyphs.first() == 0 || face.pathForGlyph(glyphs.first()).isEmpty())
            return false;
    }
    return true;
}

PdfFontFallback::Style PdfFontFallback::style(const QString &family, bool bold)
{
    const QRawFont typeface = face(family, bold);
    Style style;
    style.serif = namedSerif(family);
    // A slanted face: italic or oblique by its style, or an italic angle in its 'post' table.
    const QByteArray post = typeface.fontTable("post");
    style.slanted = typeface.style() != QFont::StyleNormal || (post.size() >= 8 && BoundedBytes::bigEndian32(post, 4) != 0);
    return style;
}

QRawFont PdfFontFallback::face(const QString &family, bool bold)
{
    const QString key = family + (bold ? QStringLiteral("|b") : QStringLiteral("|r"));
    const auto found = m_faces.constFind(key);
    if (found != m_faces.constEnd())
        return *found;
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(64);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    m_faces.insert(key, raw);
    return raw;
}

bool PdfFontFallback::laysOut(const QString &family, bool bold, const QString &cluster)
{
    const QString key = family + (bold ? QStringLiteral("|b|") : QStringLiteral("|r|")) + cluster;
    const auto found = m_laysOut.constFind(key);
    if (found != m_laysOut.constEnd())
        return *found;
    // Laid out as the page writer lays a cluster out: in a font of the family that may merge, so
    // that Qt gives the text another typeface where it will not shape that script in this one.
    const QString name = familyName(face(family, bold));
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(64);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferDefault);
    QTextLayout layout(cluster, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = !name.isEmpty();
    bool anyGlyph = false;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (familyName(run.rawFont()) != name)
            drawn = false;
        for (const quint32 glyph : run.glyphIndexes())
            anyGlyph = anyGlyph || glyph != 0;
    }
    drawn = drawn && anyGlyph;
    m_laysOut.insert(key, drawn);
    return drawn;
}

std::optional<QString> PdfFontFallback::fallbackFamily(const QString &cluster, const QFont &pageFont)
{
    const QString key = cacheKey(pageFont, cluster);
    const auto found = m_fallbacks.constFind(key);
    if (found != m_fallbacks.constEnd())
        return *found;

    // A typeface takes the cluster where it has outlines for all of it and Qt lays it out in it.
    const auto takes = [&](const QString &family) {
        return family != pageFont.family() && draws(face(family, pageFont.bold()), cluster) &&
               laysOut(family, pageFont.bold(), cluster);
    };
    const Style pageStyle = style(pageFont.family(), pageFont.bold());
    const auto ofPageStyle = [&](const QString &family) { return style(family, pageFont.bold()) == pageStyle; };

    // The typefaces the system's font matching would fall back to for this text come first.
    QStringList preferred;
    QFont merging = pageFont;
    merging.setStyleStrategy(QFont::PreferDefault);
    QTextLayout layout(cluster, merging);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : GlyphRunOrder::fromLeft(layout)) {
        const QString family = familyName(run.rawFont());
        if (!family.isEmpty() && !preferred.contains(family))
            preferred.append(family);
    }
    // The first that takes it in the page's style; else the first of any installed typeface, in
    // the order of their names, that takes it in the page's style; else the first of either that
    // takes it at all.
    std::optional<QString> chosen;
    std::optional<QString> otherStyle;
    for (const QString &family : std::as_const(preferred)) {
        if (!takes(family))
            continue;
        if (ofPageStyle(family)) {
            chosen = family;
            break;
        }
        if (!otherStyle)
            otherStyle = family;
    }
    if (!chosen) {
        const QStringList families = QFontDatabase::families();
        for (const QString &family : families) {
            if (preferred.contains(family) || (otherStyle && !ofPageStyle(family)) || !takes(family))
                continue;
            if (ofPageStyle(family)) {
                chosen = family;
                break;
            }
            if (!otherStyle)
                otherStyle = family;
        }
    }
    if (!chosen)
        chosen = otherStyle;
    m_fallbacks.insert(key, chosen);
    return chosen;
}

QString PdfFontFallback::replacementMark(const QFont &pageFont)
{
    const QString mark(QChar(0xFFFD));
    return draws(face(pageFont.family(), pageFont.bold()), mark) ? mark : QStringLiteral("?");
}

QList<PdfTextCluster> PdfFontFallback::clusters(const QString &text, const QFont &pageFont)
{
    QList<PdfTextCluster> result;
    const QRawFont page = face(pageFont.family(), pageFont.bold());
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = boundaries.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QString cluster = text.mid(start, end - start);
        start = end;

        const auto pageFontDraws = [&](const QString &text) {
            const QString key = cacheKey(pageFont, text);
            auto found = m_pageFontDraws.constFind(key);
            if (found == m_pageFontDraws.constEnd())
                found = m_pageFontDraws.insert(key, draws(page, text));
            return *found;
        };
        // A typeface that draws a mirrored character with its mirror image comes first; one that
        // draws the character alone, unmirrored in right-to-left text, is better than none.
        const QString paired = withMirror(cluster);
        std::optional<QString> pairedFamily;
        if (paired != cluster && !pageFontDraws(paired))
            pairedFamily = fallbackFamily(paired, pageFont);
        if (pairedFamily) {
            result.append({cluster, *pairedFamily, false, true});
        } else if (pageFontDraws(cluster)) {
            result.append({cluster, QString(), false, !drawnWithoutShaping(cluster)});
        } else if (const std::optional<QString> family = fallbackFamily(cluster, pageFont)) {
            result.append({cluster, *family, false, !drawnWithoutShaping(cluster)});
        } else {
            result.append({replacementMark(pageFont), QString(), true, false});
        }
    }

    // A cluster of no script of its own (a space, a digit, a stop) is laid out in the script of the
    // text around it: the script before it, or after it at the start of a text. Where that script
    // needs a typeface's own tables, a typeface without them would be replaced there by another
    // one, so such a cluster takes the typeface of that text when it draws it.
    QList<QChar::Script> scripts;
    for (const PdfTextCluster &cluster : std::as_const(result))
        scripts.append(clusterScript(cluster.text));
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (scripts[i] != QChar::Script_Common)
            continue;
        qsizetype around = i - 1;
        while (around >= 0 && scripts[around] == QChar::Script_Common)
            --around;
        if (around < 0) {
            around = i + 1;
            while (around < result.size() && scripts[around] == QChar::Script_Common)
                ++around;
            if (around >= result.size())
                continue;
        }
        const QString &family = result[around].family;
        if (needsTypefaceTables(scripts[around]) && family != result[i].family &&
            draws(face(family.isEmpty() ? pageFont.family() : family, pageFont.bold()), result[i].text))
            result[i].family = family;
    }
    return result;
}

QFont PdfFontFallback::clusterFont(const PdfTextCluster &cluster, const QFont &pageFont)
{
    QFont font = pageFont;
    if (!cluster.family.isEmpty())
        font.setFamily(cluster.family);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The font may merge: Qt then resolves it for each script it is laid out in and keeps what it
    // resolved per script. A font that may not merge is resolved once for all scripts, in the
    // script of the first text laid out with it anywhere in the process: a space inside Devanagari
    // text would tie the page font to a Devanagari typeface, and every later text at that size,
    // Greek or Cyrillic, would lose the letters that typeface lacks. The cluster's typeface draws
    // all of it, so merging takes nothing from another.
    font.setStyleStrategy(cluster.shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
    return font;
}
