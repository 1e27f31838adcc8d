#include "formats/PdfFontFallback.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QMutex>
#include <QMutexLocker>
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

// The OpenType tags of a script that Qt lays out only in a typeface with tables of its own for
// it, as the shaping engine asks for them (the newer tags of the Indic scripts first).
QList<QByteArray> scriptTags(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Syriac: return {"syrc"};
    case QChar::Script_Thaana: return {"thaa"};
    case QChar::Script_Devanagari: return {"dev3", "dev2", "deva"};
    case QChar::Script_Bengali: return {"bng3", "bng2", "beng"};
    case QChar::Script_Gurmukhi: return {"gur3", "gur2", "guru"};
    case QChar::Script_Gujarati: return {"gjr3", "gjr2", "gujr"};
    case QChar::Script_Oriya: return {"ory3", "ory2", "orya"};
    case QChar::Script_Tamil: return {"tml3", "tml2", "taml"};
    case QChar::Script_Telugu: return {"tel3", "tel2", "telu"};
    case QChar::Script_Kannada: return {"knd3", "knd2", "knda"};
    case QChar::Script_Malayalam: return {"mlm3", "mlm2", "mlym"};
    case QChar::Script_Sinhala: return {"sinh"};
    case QChar::Script_Khmer: return {"khmr"};
    case QChar::Script_Nko: return {"nko "};
    default: return {};
    }
}

// Whether Qt may lay the script out in the typeface: it does so for a script that needs a
// typeface's own tables only where its glyph substitutions name the script, or it has Apple's
// morphing tables instead. A script of no known tag may be laid out.
bool hasTablesFor(const QRawFont &typeface, QChar::Script script)
{
    const QList<QByteArray> tags = scriptTags(script);
    if (tags.isEmpty() || !typeface.fontTable("morx").isEmpty() || !typeface.fontTable("mort").isEmpty())
        return true;
    const QByteArray gsub = typeface.fontTable("GSUB");
    const qint64 list = BoundedBytes::bigEndian16(gsub, 4);
    const qint64 count = BoundedBytes::bigEndian16(gsub, list);
    for (qint64 i = 0; list > 0 && i < count && BoundedBytes::fits(gsub, list + 2 + 6 * i, 4); ++i) {
        if (tags.contains(gsub.mid(list + 2 + 6 * i, 4)))
            return true;
    }
    return false;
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

QString faceKey(const QString &family, bool bold)
{
    return family + (bold ? QStringLiteral("|b") : QStringLiteral("|r"));
}

// The characters a character map ('cmap' table) gives glyphs, as ranges in ascending order: those
// of its Unicode subtable of format 12 (every plane) or else of format 4 (the Basic Multilingual
// Plane). Nothing when it has neither, or they run past the table.
std::optional<QList<std::pair<char32_t, char32_t>>> mappedRanges(const QByteArray &cmap)
{
    using namespace BoundedBytes;
    const qsizetype count = qsizetype(bigEndian16(cmap, 2));
    if (!fits(cmap, 4, 8 * count))
        return std::nullopt;
    qint64 full = -1;
    qint64 basic = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 platform = bigEndian16(cmap, 4 + 8 * i);
        const quint32 encoding = bigEndian16(cmap, 6 + 8 * i);
        const qint64 offset = bigEndian32(cmap, 8 + 8 * i);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || !fits(cmap, offset, 2))
            continue;
        const quint32 format = bigEndian16(cmap, offset);
        if (format == 12 && full < 0)
            full = offset;
        else if (format == 4 && basic < 0)
            basic = offset;
    }
    QList<std::pair<char32_t, char32_t>> ranges;
    if (full >= 0) {
        const qint64 groups = bigEndian32(cmap, full + 12);
        if (!fits(cmap, full + 16, 12 * groups))
            return std::nullopt;
        for (qint64 g = 0; g < groups; ++g) {
            const char32_t first = bigEndian32(cmap, full + 16 + 12 * g);
            const char32_t last = bigEndian32(cmap, full + 20 + 12 * g);
            if (first <= last)
                ranges.append({first, last});
        }
    } else if (basic >= 0) {
        const qint64 segments = bigEndian16(cmap, basic + 6) / 2;
        if (!fits(cmap, basic + 14, 8 * segments + 2))
            return std::nullopt;
        for (qint64 k = 0; k < segments; ++k) {
            const char32_t last = bigEndian16(cmap, basic + 14 + 2 * k);
            const char32_t first = bigEndian16(cmap, basic + 16 + 2 * segments + 2 * k);
            if (first <= last && first != 0xFFFF)
                ranges.append({first, last});
        }
    } else {
        return std::nullopt;
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

// What the process has found out, for the font configuration it was found under. Questions are
// answered outside the lock (two threads may find the same answer twice); each table is emptied
// when it grows past a bound, as texts of any number of distinct clusters may be drawn.
struct SharedDecisions {
    QMutex mutex;
    size_t configuration = 0;
    QHash<QString, std::optional<QString>> fallbacks;
    QHash<QString, bool> laysOut;
    QHash<QString, bool> pageFontDraws;
    QHash<QString, std::pair<bool, bool>> styles;
    // Per family and weight: the ranges its character map gives glyphs; nothing where it could
    // not be read (draws() then answers).
    QHash<QString, std::optional<QList<std::pair<char32_t, char32_t>>>> mapped;

    static constexpr qsizetype bound = 100000;

    template <typename Value>
    std::optional<Value> find(const QHash<QString, Value> &table, const QString &key)
    {
        const QMutexLocker locker(&mutex);
        const auto found = table.constFind(key);
        return found == table.constEnd() ? std::nullopt : std::optional<Value>(*found);
    }

    template <typename Value>
    void keep(QHash<QString, Value> &table, const QString &key, const Value &value)
    {
        const QMutexLocker locker(&mutex);
        if (table.size() >= bound)
            table.clear();
        table.insert(key, value);
    }

    // Forgets everything when the installed families are not those it was found under.
    void useConfiguration(size_t current)
    {
        const QMutexLocker locker(&mutex);
        if (current == configuration)
            return;
        configuration = current;
        fallbacks.clear();
        laysOut.clear();
        pageFontDraws.clear();
        styles.clear();
        mapped.clear();
    }
};

SharedDecisions &shared()
{
    static SharedDecisions decisions;
    return decisions;
}

} // namespace

PdfFontFallback::PdfFontFallback()
{
    shared().useConfiguration(qHash(QFontDatabase::families()));
}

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

bool PdfFontFallback::maps(const QString &family, bool bold, const QString &text)
{
    const QString key = faceKey(family, bold);
    std::optional<std::optional<QList<std::pair<char32_t, char32_t>>>> known = shared().find(shared().mapped, key);
    if (!known) {
        // Read from a typeface of this call's own, so that a scan of every family keeps none
        // loaded.
        const auto found = m_faces.constFind(key);
        QRawFont typeface = found != m_faces.constEnd() ? *found : QRawFont();
        if (found == m_faces.constEnd()) {
            QFont font(family);
            font.setBold(bold);
            font.setPixelSize(64);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setStyleStrategy(QFont::NoFontMerging);
            typeface = QRawFont::fromFont(font);
        }
        known = isTypeface(typeface) ? mappedRanges(typeface.fontTable("cmap"))
                                     : std::optional<QList<std::pair<char32_t, char32_t>>>(QList<std::pair<char32_t, char32_t>>());
        shared().keep(shared().mapped, key, *known);
    }
    if (!*known)
        return true;
    const QList<std::pair<char32_t, char32_t>> &ranges = **known;
    for (const char32_t c : text.toUcs4()) {
        if (!drawsInk(c))
            continue;
        const auto after = std::upper_bound(ranges.cbegin(), ranges.cend(), c,
                                            [](char32_t value, const std::pair<char32_t, char32_t> &range) {
                                                return value < range.first;
                                            });
        if (after == ranges.cbegin() || std::prev(after)->second < c)
            return false;
    }
    return true;
}

PdfFontFallback::Style PdfFontFallback::style(const QString &family, bool bold)
{
    const QString key = faceKey(family, bold);
    if (const std::optional<std::pair<bool, bool>> known = shared().find(shared().styles, key))
        return {known->first, known->second};
    const QRawFont typeface = face(family, bold);
    Style style;
    style.serif = namedSerif(family);
    // A slanted face: italic or oblique by its style, or an italic angle in its 'post' table.
    const QByteArray post = typeface.fontTable("post");
    style.slanted = typeface.style() != QFont::StyleNormal || (post.size() >= 8 && BoundedBytes::bigEndian32(post, 4) != 0);
    shared().keep(shared().styles, key, std::pair{style.serif, style.slanted});
    return style;
}

QRawFont PdfFontFallback::face(const QString &family, bool bold)
{
    const QString key = faceKey(family, bold);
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
    if (const std::optional<bool> known = shared().find(shared().laysOut, key))
        return *known;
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
    shared().keep(shared().laysOut, key, drawn);
    return drawn;
}

std::optional<QString> PdfFontFallback::fallbackFamily(const QString &cluster, const QFont &pageFont)
{
    const QString key = cacheKey(pageFont, cluster);
    if (const std::optional<std::optional<QString>> known = shared().find(shared().fallbacks, key))
        return *known;

    // Where the cluster's script needs a typeface's own tables and no typeface that maps it has
    // them, Qt lays it out in none: asking it would make it try every installed typeface in turn
    // (Thaana on a desktop, whose Noto Sans Thaana has no glyph substitutions).
    const QChar::Script script = clusterScript(cluster);
    if (needsTypefaceTables(script)) {
        const QStringList families = QFontDatabase::families();
        if (std::none_of(families.cbegin(), families.cend(), [&](const QString &family) {
                return maps(family, pageFont.bold(), cluster) && hasTablesFor(face(family, pageFont.bold()), script);
            })) {
            shared().keep(shared().fallbacks, key, std::optional<QString>());
            return std::nullopt;
        }
    }

    // A typeface takes the cluster where it has outlines for all of it and Qt lays it out in it.
    const auto takes = [&](const QString &family) {
        if (family == pageFont.family() || !maps(family, pageFont.bold(), cluster))
            return false;
        const QRawFont typeface = face(family, pageFont.bold());
        return draws(typeface, cluster) && (!needsTypefaceTables(script) || hasTablesFor(typeface, script)) &&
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
            if (preferred.contains(family) || !maps(family, pageFont.bold(), cluster) ||
                (otherStyle && !ofPageStyle(family)) || !takes(family))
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
    shared().keep(shared().fallbacks, key, chosen);
    return chosen;
}

bool PdfFontFallback::pageFontDraws(const QFont &pageFont, const QString &text)
{
    const QString key = cacheKey(pageFont, text);
    if (const std::optional<bool> known = shared().find(shared().pageFontDraws, key))
        return *known;
    const bool drawn = draws(face(pageFont.family(), pageFont.bold()), text);
    shared().keep(shared().pageFontDraws, key, drawn);
    return drawn;
}

QString PdfFontFallback::replacementMark(const QFont &pageFont)
{
    const QString mark(QChar(0xFFFD));
    return draws(face(pageFont.family(), pageFont.bold()), mark) ? mark : QStringLiteral("?");
}

QList<PdfTextCluster> PdfFontFallback::clusters(const QString &text, const QFont &pageFont)
{
    QList<PdfTextCluster> result;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = boundaries.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QString cluster = text.mid(start, end - start);
        start = end;

        // A typeface that draws a mirrored character with its mirror image comes first; one that
        // draws the character alone, unmirrored in right-to-left text, is better than none.
        const QString paired = withMirror(cluster);
        std::optional<QString> pairedFamily;
        if (paired != cluster && !pageFontDraws(pageFont, paired))
            pairedFamily = fallbackFamily(paired, pageFont);
        if (pairedFamily) {
            result.append({cluster, *pairedFamily, false, true});
        } else if (pageFontDraws(pageFont, cluster)) {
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
