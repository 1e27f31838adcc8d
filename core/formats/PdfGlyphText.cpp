/*
 * Records what text each drawn glyph stands for and later rewrites the written PDF's character
 * maps to tell it. record() is called for each laid-out text as it is drawn. It numbers each
 * typeface's glyphs in the order they are first drawn and gives each glyph the characters of the
 * cluster it draws. The glyphs are kept per PostScript name in Face entries, which record() fills
 * and face() creates. repair() runs on the written document after every record(). It finds each
 * composite font by its base name and rewrites its /ToUnicode stream only where the writer's own
 * map agrees with that numbering. PdfActualText marks the stretches whose glyphs tell other text.
 */
#include "formats/PdfGlyphText.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <QGlyphRun>
#include <QSet>
#include <QTextLayout>
#include <map>
#include <string>
#include <unicode/uchar.h>

#include "formats/GlyphRunOrder.h"
#include "formats/PdfFontFallback.h"
#include "platform/BoundedBytes.h"

namespace {

// Takes one code point to one or two UTF-16 units, so characters beyond the Basic Multilingual
// Plane stay whole.
QString characterText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The base font name without a subset tag ("ABCDEF+").
QString untaggedName(const std::string &name)
{
    QString text = QString::fromStdString(name);
    if (text.startsWith(u'/'))
        text.remove(0, 1);
    // Only the length and the '+' at index 6 are checked, so "/ABCDEF+Foo" gives "Foo" and "Foo"
    // stays as it is.
    if (text.size() > 7 && text[6] == u'+')
        text.remove(0, 7);
    return text;
}

// Reads the code-to-text entries of a character map: bfchar lines and bfrange lines, with a
// destination that counts up or a list of destinations.
QHash<uint, QString> readCharacterMap(const QByteArray &cmap)
{
    // Maps each source code to its text, decoded as big-endian UTF-16; a trailing odd byte of a
    // destination is dropped.
    QHash<uint, QString> entries;
    const auto hexText = [](const QByteArray &hex) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        QString text;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(BoundedBytes::bigEndian16(bytes, i)));
        return text;
    };
    // Tokens: hex strings, "[" and "]", and the operator words.
    QList<QByteArray> tokens;
    // Everything that is not a hex string, a bracket or a word is skipped, so counts such as "2"
    // before beginbfchar and name tokens never reach the parser below.
    for (qsizetype i = 0; i < cmap.size();) {
        const char c = cmap[i];
        if (c == '<') {
            const qsizetype end = cmap.indexOf('>', i);
            if (end < 0)
                break;
            tokens.append("<" + cmap.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '[' || c == ']') {
            tokens.append(QByteArray(1, c));
            ++i;
        } else if (QChar::isLetter(c)) {
            qsizetype end = i;
            while (end < cmap.size() && QChar::isLetterOrNumber(cmap[end]))
                ++end;
            tokens.append(cmap.mid(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
    // Entries are read only between a begin and end keyword; any other hex strings, such as those
    // of the CIDSystemInfo dictionary, are passed over.
    enum class Section { none, chars, ranges } section = Section::none;
    for (qsizetype i = 0; i < tokens.size();) {
        const QByteArray &token = tokens[i];
        if (token == "beginbfchar" || token == "beginbfrange" || token == "endbfchar" ||
            token == "endbfrange") {
            section = token == "beginbfchar"    ? Section::chars
                      : token == "beginbfrange" ? Section::ranges
                                                : Section::none;
            ++i;
        } else if (section == Section::chars && token.startsWith('<') && i + 1 < tokens.size()) {
            // A code that does not parse as hex becomes 0, and a later entry for the same code
            // replaces an earlier one.
            entries.insert(uint(token.mid(1).toUInt(nullptr, 16)), hexText(tokens[i + 1].mid(1)));
            i += 2;
        } else if (section == Section::ranges && token.startsWith('<') && i + 2 < tokens.size()) {
            const uint first = token.mid(1).toUInt(nullptr, 16);
            const uint last = tokens[i + 1].mid(1).toUInt(nullptr, 16);
            // The list form gives each code from `first` onward the next destination until "]";
            // `last` is not consulted there.
            if (tokens[i + 2] == "[") {
                qsizetype k = i + 3;
                for (uint code = first; k < tokens.size() && tokens[k] != "]"; ++code, ++k)
                    entries.insert(code, hexText(tokens[k].mid(1)));
                i = k + 1;
            } else {
                // The counting-up form adds one to the last UTF-16 unit per code: <0003> <0005>
                // <0041> gives 3→A, 4→B, 5→C.
                QString text = hexText(tokens[i + 2].mid(1));
                for (uint code = first; code <= last && !text.isEmpty(); ++code) {
                    entries.insert(code, text);
                    text.back() = QChar(char16_t(text.back().unicode() + 1));
                }
                i += 3;
            }
        } else {
            ++i;
        }
    }
    return entries;
}

// Writes the entries as bfchar lines in ascending code order, four hex digits per code and per
// UTF-16 unit of the text.
std::string characterMap(const std::map<uint, QString> &entries)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto entry = entries.begin();
    while (entry != entries.end()) {
        std::string block;
        int count = 0;
        // A CMap block holds at most 100 entries, so 250 entries become blocks of 100, 100 and 50,
        // each with its own count.
        for (; entry != entries.end() && count < 100; ++entry, ++count) {
            block += '<';
            block += QByteArray::number(entry->first, 16).rightJustified(4, '0').toStdString();
            block += "> <";
            for (QChar c : entry->second)
                block += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toStdString();
            block += ">\n";
        }
        cmap += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

} // namespace

// Reads the PostScript name (name ID 6) from the font's 'name' table: a header of count and
// string-storage offset, then 12-byte records from byte 6.
QString PdfGlyphTextMap::postScriptName(const QRawFont &font)
{
    const QByteArray table = font.fontTable("name");
    const quint16 count = quint16(BoundedBytes::bigEndian16(table, 2));
    const quint16 storage = quint16(BoundedBytes::bigEndian16(table, 4));
    QString mac;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const quint16 platform = quint16(BoundedBytes::bigEndian16(table, record));
        const quint16 encoding = quint16(BoundedBytes::bigEndian16(table, record + 2));
        const quint16 nameId = quint16(BoundedBytes::bigEndian16(table, record + 6));
        const quint16 length = quint16(BoundedBytes::bigEndian16(table, record + 8));
        const qsizetype offset = qsizetype(storage) + quint16(BoundedBytes::bigEndian16(table, record + 10));
        // A record whose string would run past the end of the table is passed over.
        if (nameId != 6 || offset + length > table.size())
            continue;
        // A Windows record is UTF-16BE and is returned as soon as it is found; the first Macintosh
        // record is read as Latin-1 and returned only when no Windows record exists.
        if (platform == 3 && (encoding == 1 || encoding == 0)) {
            QString name;
            for (qsizetype k = 0; k + 1 < length; k += 2)
                name += QChar(quint16(BoundedBytes::bigEndian16(table, offset + k)));
            return name;
        }
        if (platform == 1 && mac.isEmpty())
            mac = QString::fromLatin1(table.mid(offset, length));
    }
    return mac;
}

// Gives the Face for the typeface, or null when it has no PostScript name, so that its glyphs are
// neither numbered nor given text.
PdfGlyphTextMap::Face *PdfGlyphTextMap::face(const QRawFont &font)
{
    // Boxes drawn where no typeface matched stand for no text a map could tell.
    if (!PdfFontFallback::isTypeface(font))
        return nullptr;
    // The PostScript name is cached per family, style name, weight and style, so each such
    // typeface's name table is read once per map.
    const QString key = font.familyName() + u'|' + font.styleName() + u'|' + QString::number(font.weight()) +
                        u'|' + QString::number(int(font.style()));
    auto name = m_postScriptNames.constFind(key);
    if (name == m_postScriptNames.constEnd())
        name = m_postScriptNames.insert(key, postScriptName(font));
    if (name->isEmpty())
        return nullptr;
    // Typefaces that share a PostScript name share one Face, which keeps the first QRawFont seen.
    auto found = m_faces.find(*name);
    if (found == m_faces.end()) {
        found = m_faces.emplace(*name, Face()).first;
        found->second.font = font;
    }
    return &found->second;
}

// Glyph 0 stands both for a character that the typeface lacks and for one that takes more or fewer
// than one glyph.
quint32 PdfGlyphTextMap::glyphOf(const QRawFont &font, char32_t c)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

// The clusters are (start, length) pairs into the layout's text, with each cluster's characters
// drawn together.
void PdfGlyphTextMap::record(const QTextLayout &layout, const QList<QGlyphRun> &drawnRuns,
                             const QList<std::pair<qsizetype, qsizetype>> &clusters, int page)
{
    // Whatever the character maps will tell, the stretches they tell otherwise carry their text.
    const auto recordSpans = [&] {
        m_actualText.record(layout, drawnRuns, clusters, page,
                            [this](const QRawFont &font, quint32 glyph) -> std::optional<QString> {
                                Face *f = face(font);
                                if (!f)
                                    return std::nullopt;
                                return f->text.value(glyph);
                            });
    };

    // Each glyph is numbered at its first drawing; that number is the position in `order` which
    // repair() expects the writer to use as its code.
    bool known = true;
    for (const QGlyphRun &run : drawnRuns) {
        Face *f = face(run.rawFont());
        if (!f)
            continue;
        for (const quint32 glyph : run.glyphIndexes()) {
            if (!f->number.contains(glyph)) {
                f->number.insert(glyph, f->order.size());
                f->order.append(glyph);
            }
            // Numbering goes on for every run even after one glyph is found without text, because
            // the order must hold every drawn glyph.
            known = known && f->text.contains(glyph);
        }
    }
    // When every drawn glyph already has text, the cluster pass is skipped, since a glyph keeps
    // its first text anyway.
    if (known) {
        recordSpans();
        return;
    }

    // Each cluster's characters go to its glyphs: a glyph the typeface maps a character to gets
    // that character, and so does the glyph of its mirror image (a bracket drawn mirrored in
    // right-to-left text); what is left goes to the cluster's other glyphs (a joining form, a
    // conjunct), its marks to the first glyph drawn without an advance of its own where there is
    // one and the rest to the first other glyph, or joins the text of a ligature the previous
    // cluster gave its text to. A glyph keeps the text it got first; where that is not a
    // cluster's, its stretch carries its text (PdfActualText).
    using Glyph = std::pair<Face *, quint32>;
    const QString text = layout.text();
    QSet<Glyph> givenByPrevious;
    for (const auto &[start, length] : clusters) {
        const QList<uint> characters = text.mid(start, length).toUcs4();
        QList<bool> used(characters.size(), false);
        QSet<Glyph> given;
        QList<Glyph> others;
        QList<bool> withoutAdvance; // of each of `others`
        // Readers put the characters of a glyph that stands for several in the order the glyphs
        // run: right to left in a right-to-left run.
        bool rightToLeft = false;
        // The typeface of each run is looked up again, as a cluster may span runs in several
        // typefaces.
        for (const QGlyphRun &run : GlyphRunOrder::fromLeft(layout, int(start), int(length))) {
            Face *f = face(run.rawFont());
            if (!f)
                continue;
            rightToLeft = rightToLeft || run.isRightToLeft();
            for (const quint32 glyph : run.glyphIndexes()) {
                // The notdef glyph gets no text.
                if (glyph == 0)
                    continue;
                bool matched = false;
                for (qsizetype i = 0; i < characters.size() && !matched; ++i) {
                    if (used[i])
                        continue;
                    char32_t drawn = characters[i];
                    // The mirrored character is tried only in right-to-left runs and only when the
                    // character itself maps to another glyph.
                    if (glyphOf(f->font, drawn) != glyph && run.isRightToLeft())
                        drawn = char32_t(u_charMirror(UChar32(characters[i])));
                    if (glyphOf(f->font, drawn) == glyph) {
                        used[i] = true;
                        matched = true;
                        if (!f->text.contains(glyph)) {
                            f->text.insert(glyph, characterText(drawn));
                            given.insert({f, glyph});
                        }
                    }
                }
                // Glyphs that no character of the cluster maps to get the leftover characters
                // below, so whether they move the pen is kept beside them.
                if (!matched) {
                    others.append({f, glyph});
                    const QList<QPointF> advance = run.rawFont().advancesForGlyphIndexes({glyph});
                    withoutAdvance.append(advance.size() == 1 && advance.first().x() == 0);
                }
            }
        }
        // The marks left go to a glyph without an advance where one is left for them and the letter
        // they sit on has a glyph of its own.
        const qsizetype markGlyph = withoutAdvance.indexOf(true);
        // Marks are kept apart only when the cluster has both a glyph without advance and one with
        // advance; otherwise they join the rest.
        const bool marksApart = markGlyph >= 0 && withoutAdvance.contains(false);
        const auto isMark = [](char32_t c) {
            const QChar::Category category = QChar::category(c);
            return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
        };
        QString rest;
        QString marks;
        bool restDrawsInk = false;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (used[i])
                continue;
            QString &into = marksApart && isMark(characters[i]) ? marks : rest;
            // In right-to-left text each leftover character is put in front, so the text runs in
            // the order of the glyphs.
            into = rightToLeft ? characterText(characters[i]) + into : into + characterText(characters[i]);
            // Rest made only of spaces, joiners or direction marks is given to no glyph.
            if (&into == &rest)
                restDrawsInk = restDrawsInk || PdfFontFallback::drawsInk(characters[i]);
        }
        if (!marks.isEmpty() && !others[markGlyph].first->text.contains(others[markGlyph].second)) {
            others[markGlyph].first->text.insert(others[markGlyph].second, marks);
            given.insert(others[markGlyph]);
        }
        if (restDrawsInk) {
            // Only the first fitting glyph takes the rest; when marks were split off, glyphs
            // without advance are kept for them.
            for (qsizetype k = 0; k < others.size(); ++k) {
                const Glyph &glyph = others[k];
                if (!marks.isEmpty() && withoutAdvance[k])
                    continue;
                // A glyph that the previous cluster gave text to is a ligature spanning both
                // clusters, so this cluster's rest is added to it.
                if (givenByPrevious.contains(glyph)) {
                    QString &glyphText = glyph.first->text[glyph.second];
                    glyphText = rightToLeft ? rest + glyphText : glyphText + rest;
                    given.insert(glyph);
                    break;
                }
                if (!glyph.first->text.contains(glyph.second)) {
                    glyph.first->text.insert(glyph.second, rest);
                    given.insert(glyph);
                    break;
                }
            }
        }
        // Only glyphs given text by this very cluster can take the next cluster's text.
        givenByPrevious = given;
    }
    // Spans are recorded after the text is given, so that the lookup sees this call's assignments.
    recordSpans();
}

// True when the document changed: actual-text spans were marked or at least one /ToUnicode was
// rewritten.
bool PdfGlyphTextMap::repair(QPDF &document) const
{
    if (m_faces.empty() && !m_actualText.hasSpans())
        return false;
    // The composite fonts by their base names; a name that stands twice is left alone.
    std::map<QString, QList<QPDFObjectHandle>> fonts;
    // Composite fonts are matched by base name without their subset tag; a name held by two font
    // objects is skipped, since their codes cannot be told apart.
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font") ||
            !object.getKey("/Subtype").isNameAndEquals("/Type0") || !object.getKey("/BaseFont").isName())
            continue;
        fonts[untaggedName(object.getKey("/BaseFont").getName())].append(object);
    }

    bool changed = m_actualText.mark(document);
    for (const auto &[name, objects] : fonts) {
        const auto found = m_faces.find(name);
        if (found == m_faces.end() || objects.size() != 1)
            continue;
        const Face *recorded = &found->second;
        QPDFObjectHandle fontObject = objects.first();
        QPDFObjectHandle toUnicode = fontObject.getKey("/ToUnicode");
        if (!toUnicode.isStream())
            continue;
        const std::shared_ptr<Buffer> data = toUnicode.getStreamData(qpdf_dl_generalized);
        const QHash<uint, QString> written = readCharacterMap(
            QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize())));

        // The writer's own map must agree with the recorded order wherever it names a code.
        bool matches = true;
        // Every named code must equal a recorded glyph number and draw that glyph, which shows
        // that the writer numbered codes in the recorded order.
        for (auto entry = written.cbegin(); entry != written.cend() && matches; ++entry) {
            if (entry.key() == 0 || entry->isEmpty())
                continue;
            matches = entry.key() < uint(recorded->order.size()) &&
                      glyphOf(recorded->font, entry->toUcs4().first()) == recorded->order[entry.key()];
        }
        if (!matches)
            continue;

        std::map<uint, QString> entries;
        // Code 0 gets no entry; for the others the recorded text comes first, and the writer's own
        // text fills codes left without one.
        for (qsizetype number = 1; number < recorded->order.size(); ++number) {
            QString text = recorded->text.value(recorded->order[number]);
            if (text.isEmpty())
                text = written.value(uint(number));
            if (!text.isEmpty())
                entries[uint(number)] = text;
        }
        // The null filter and decode parameters leave the new map as an unfiltered stream.
        toUnicode.replaceStreamData(characterMap(entries), QPDFObjectHandle::newNull(),
                                    QPDFObjectHandle::newNull());
        changed = true;
    }
    return changed;
}
