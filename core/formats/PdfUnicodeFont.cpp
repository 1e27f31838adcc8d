#include "formats/PdfUnicodeFont.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "formats/PdfFontFallback.h"
#include "formats/PdfGlyphText.h"

namespace {

// The blocks a user correcting a field in a European script may type from.
const std::pair<char32_t, char32_t> typedBlocks[] = {
    {0x0020, 0x007E}, // Basic Latin
    {0x00A0, 0x024F}, // Latin-1 Supplement, Latin Extended-A and -B
    {0x0250, 0x02FF}, // IPA extensions, spacing modifier letters
    {0x0300, 0x036F}, // combining diacritical marks
    {0x0370, 0x03FF}, // Greek and Coptic
    {0x0400, 0x052F}, // Cyrillic and its supplement
    {0x1E00, 0x1EFF}, // Latin Extended Additional
    {0x1F00, 0x1FFF}, // Greek Extended
    {0x2000, 0x206F}, // general punctuation
    {0x20A0, 0x20CF}, // currency symbols
    {0x2100, 0x214F}, // letterlike symbols
};

// A subset tag: the embedded program holds some of the typeface's glyphs only.
const char *const subsetTag = "VLRNCF+";

quint16 u16(const QByteArray &data, qsizetype offset)
{
    if (offset < 0 || offset + 2 > data.size())
        return 0;
    return quint16((quint8(data[offset]) << 8) | quint8(data[offset + 1]));
}

qint16 i16(const QByteArray &data, qsizetype offset)
{
    return qint16(u16(data, offset));
}

quint32 u32(const QByteArray &data, qsizetype offset)
{
    return (quint32(u16(data, offset)) << 16) | u16(data, offset + 2);
}

void put16(QByteArray &data, qsizetype offset, quint16 value)
{
    data[offset] = char(value >> 8);
    data[offset + 1] = char(value & 0xFF);
}

void put32(QByteArray &data, qsizetype offset, quint32 value)
{
    put16(data, offset, quint16(value >> 16));
    put16(data, offset + 2, quint16(value & 0xFFFF));
}

void append16(QByteArray &data, quint16 value)
{
    data.append(char(value >> 8));
    data.append(char(value & 0xFF));
}

void append32(QByteArray &data, quint32 value)
{
    append16(data, quint16(value >> 16));
    append16(data, quint16(value & 0xFFFF));
}

quint32 tableChecksum(const QByteArray &table)
{
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += u32(padded, i);
    return sum;
}

// The typeface's TrueType tables, read through its glyph locations.
struct TrueType {
    QByteArray head, hhea, maxp, hmtx, loca, glyf;
    int glyphCount = 0;
    int metricCount = 0;
    int unitsPerEm = 0;
    bool longOffsets = false;

    bool load(const QRawFont &font)
    {
        head = font.fontTable("head");
        hhea = font.fontTable("hhea");
        maxp = font.fontTable("maxp");
        hmtx = font.fontTable("hmtx");
        loca = font.fontTable("loca");
        glyf = font.fontTable("glyf");
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || glyf.isEmpty())
            return false;
        glyphCount = u16(maxp, 4);
        metricCount = u16(hhea, 34);
        unitsPerEm = u16(head, 18);
        longOffsets = i16(head, 50) == 1;
        return glyphCount > 0 && metricCount > 0 && metricCount <= glyphCount && unitsPerEm > 0 &&
               hmtx.size() >= 4 * metricCount + 2 * (glyphCount - metricCount) &&
               loca.size() >= (longOffsets ? 4 : 2) * (glyphCount + 1);
    }

    std::pair<quint32, quint32> glyphSpan(int glyph) const
    {
        const quint32 start = longOffsets ? u32(loca, 4 * glyph) : 2 * quint32(u16(loca, 2 * glyph));
        const quint32 end =
            longOffsets ? u32(loca, 4 * (glyph + 1)) : 2 * quint32(u16(loca, 2 * (glyph + 1)));
        if (end < start || end > quint32(glyf.size()))
            return {0, 0};
        return {start, end};
    }

    int advance(int glyph) const { return u16(hmtx, 4 * std::min(glyph, metricCount - 1)); }

    // The glyphs a composite glyph is built from.
    QList<int> components(int glyph) const
    {
        QList<int> parts;
        const auto [start, end] = glyphSpan(glyph);
        if (end - start < 10 || i16(glyf, start) >= 0)
            return parts;
        qsizetype at = start + 10;
        for (;;) {
            if (at + 4 > qsizetype(end))
                break;
            const quint16 flags = u16(glyf, at);
            parts.append(u16(glyf, at + 2));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
        return parts;
    }
};

QByteArray nameTable(const QString &family, const QString &postScriptName)
{
    const QString names[] = {family, QStringLiteral("Regular"), family, postScriptName};
    const quint16 ids[] = {1, 2, 4, 6};
    QByteArray strings;
    QByteArray table;
    append16(table, 0);
    append16(table, 4);
    append16(table, 6 + 4 * 12);
    for (int i = 0; i < 4; ++i) {
        QByteArray text;
        for (QChar c : names[i])
            append16(text, c.unicode());
        append16(table, 3);      // Windows
        append16(table, 1);      // Unicode BMP
        append16(table, 0x0409); // English
        append16(table, ids[i]);
        append16(table, quint16(text.size()));
        append16(table, quint16(strings.size()));
        strings += text;
    }
    return table + strings;
}

// A TrueType program that keeps every glyph number of the typeface but only the outlines of
// `kept` (and of the glyphs they are built from).
QByteArray subsetProgram(const QRawFont &font, const TrueType &source, QSet<int> kept,
                         const QString &postScriptName)
{
    QList<int> pending(kept.cbegin(), kept.cend());
    while (!pending.isEmpty()) {
        const int glyph = pending.takeLast();
        for (int part : source.components(glyph)) {
            if (part < source.glyphCount && !kept.contains(part)) {
                kept.insert(part);
                pending.append(part);
            }
        }
    }

    QByteArray glyf;
    QByteArray loca;
    QByteArray hmtx = source.hmtx;
    for (int glyph = 0; glyph < source.glyphCount; ++glyph) {
        append32(loca, quint32(glyf.size()));
        if (kept.contains(glyph)) {
            const auto [start, end] = source.glyphSpan(glyph);
            glyf += source.glyf.mid(start, end - start);
            while (glyf.size() % 4)
                glyf.append('\0');
        } else if (glyph < source.metricCount) {
            put32(hmtx, 4 * glyph, 0);
        } else {
            put16(hmtx, 4 * source.metricCount + 2 * (glyph - source.metricCount), 0);
        }
    }
    append32(loca, quint32(glyf.size()));

    QByteArray head = source.head;
    put32(head, 8, 0);  // checksum adjustment, set below
    put16(head, 50, 1); // long glyph locations
    QByteArray post = font.fontTable("post").left(32);
    if (post.size() == 32)
        put32(post, 0, 0x00030000); // no glyph names

    std::map<QByteArray, QByteArray> tables = {
        {"head", head},
        {"hhea", source.hhea},
        {"maxp", source.maxp},
        {"hmtx", hmtx},
        {"loca", loca},
        {"glyf", glyf},
        {"name", nameTable(font.familyName(), postScriptName)},
    };
    if (post.size() == 32)
        tables["post"] = post;
    for (const char *tag : {"OS/2", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables[tag] = table;
    }

    const quint16 count = quint16(tables.size());
    quint16 power = 1;
    quint16 log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray program;
    append32(program, 0x00010000);
    append16(program, count);
    append16(program, quint16(power * 16));
    append16(program, log);
    append16(program, quint16(count * 16 - power * 16));
    quint32 offset = quint32(12 + 16 * count);
    QByteArray body;
    qsizetype headOffset = -1;
    for (const auto &[tag, table] : tables) {
        program += tag;
        append32(program, tableChecksum(table));
        append32(program, offset + quint32(body.size()));
        append32(program, quint32(table.size()));
        if (tag == "head")
            headOffset = offset + body.size();
        body += table;
        while (body.size() % 4)
            body.append('\0');
    }
    program += body;
    if (headOffset >= 0)
        put32(program, headOffset + 8, 0xB1B0AFBA - tableChecksum(program));
    return program;
}

std::string hex4(quint32 value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0').toStdString();
}

// A character of the font: its code, the character it stands for and the typeface's glyph.
struct Mapped {
    quint16 code;
    char32_t character;
    int glyph;
};

std::string utf16Hex(char32_t c)
{
    if (c < 0x10000)
        return hex4(c);
    return hex4(0xD800 + ((c - 0x10000) >> 10)) + hex4(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// Every code maps to its character: one range a run of codes in the same 256 whose characters
// run along with them.
std::string characterMap(const QList<Mapped> &mapped)
{
    std::string ranges;
    int count = 0;
    std::string body;
    for (qsizetype i = 0; i < mapped.size();) {
        qsizetype j = i;
        while (j + 1 < mapped.size() && mapped[j + 1].code == mapped[j].code + 1 &&
               (mapped[j + 1].code & 0xFF) != 0 && mapped[j + 1].character == mapped[j].character + 1 &&
               mapped[j + 1].character < 0x10000)
            ++j;
        body += "<" + hex4(mapped[i].code) + "> <" + hex4(mapped[j].code) + "> <" +
                utf16Hex(mapped[i].character) + ">\n";
        ++count;
        if (count == 100) {
            ranges += "100 beginbfrange\n" + body + "endbfrange\n";
            body.clear();
            count = 0;
        }
        i = j + 1;
    }
    if (count)
        ranges += std::to_string(count) + " beginbfrange\n" + body + "endbfrange\n";
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           ranges + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QPDFObjectHandle integer(long long value)
{
    return QPDFObjectHandle::newInteger(value);
}

} // namespace

namespace PdfUnicodeFont {

QList<char32_t> coveredCodePoints(const QRawFont &typeface)
{
    QList<char32_t> codes;
    for (const auto &[first, last] : typedBlocks) {
        for (char32_t c = first; c <= last; ++c) {
            if (typeface.supportsCharacter(c))
                codes.append(c);
        }
    }
    return codes;
}

QList<char32_t> codePointsFor(const QRawFont &typeface, const QString &text)
{
    // A script of at most this many letters in the Basic Multilingual Plane comes whole: every
    // alphabet and abugida, and the precomposed Hangul syllables.
    const qsizetype wholeScriptLimit = 12000;
    QSet<char32_t> codes;
    for (const char32_t c : coveredCodePoints(typeface))
        codes.insert(c);
    QSet<int> scripts;
    for (const char32_t c : text.toUcs4()) {
        if (typeface.supportsCharacter(c))
            codes.insert(c);
        if (QChar::script(c) > QChar::Script_Common)
            scripts.insert(QChar::script(c));
    }
    for (const int script : std::as_const(scripts)) {
        QList<char32_t> letters;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (QChar::script(c) == script)
                letters.append(c);
        }
        if (letters.size() > wholeScriptLimit)
            continue;
        for (const char32_t c : std::as_const(letters)) {
            if (typeface.supportsCharacter(c))
                codes.insert(c);
        }
    }
    QList<char32_t> sorted(codes.cbegin(), codes.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QPDFObjectHandle make(QPDF &pdf, const QRawFont &typeface, const QList<char32_t> &codePoints)
{
    TrueType source;
    if (!PdfFontFallback::isTypeface(typeface) || !source.load(typeface))
        return QPDFObjectHandle::newNull();
    const QString postScriptName = PdfGlyphTextMap::postScriptName(typeface).isEmpty()
                                       ? typeface.familyName().remove(u' ')
                                       : PdfGlyphTextMap::postScriptName(typeface);

    // Characters of the Basic Multilingual Plane first, with their own code points as codes; the
    // others then take the free codes of the Private Use Area in turn.
    QList<Mapped> mapped;
    QSet<quint16> taken;
    QList<std::pair<char32_t, int>> beyond;
    for (const char32_t c : codePoints) {
        const QList<quint32> found = typeface.glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (found.size() != 1 || found.first() == 0 || int(found.first()) >= source.glyphCount)
            continue;
        if (c < 0x10000) {
            mapped.append({quint16(c), c, int(found.first())});
            taken.insert(quint16(c));
        } else {
            beyond.append({c, int(found.first())});
        }
    }
    quint16 nextPrivate = 0xE000;
    for (const auto &[c, glyph] : std::as_const(beyond)) {
        while (nextPrivate <= 0xF8FF && taken.contains(nextPrivate))
            ++nextPrivate;
        if (nextPrivate > 0xF8FF)
            break;
        mapped.append({nextPrivate++, c, glyph});
    }
    if (mapped.isEmpty())
        return QPDFObjectHandle::newNull();
    std::sort(mapped.begin(), mapped.end(), [](const Mapped &a, const Mapped &b) { return a.code < b.code; });

    QSet<int> kept{0};
    for (const Mapped &m : std::as_const(mapped))
        kept.insert(m.glyph);
    const QByteArray program = subsetProgram(typeface, source, kept, postScriptName);
    const std::string baseFont = "/" + std::string(subsetTag) + postScriptName.toStdString();
    const auto scaled = [&](double units) { return std::lround(units * 1000.0 / source.unitsPerEm); };

    QPDFObjectHandle fontFile = QPDFObjectHandle::newStream(&pdf, program.toStdString());
    fontFile.getDict().replaceKey("/Length1", integer(program.size()));

    const QByteArray os2 = typeface.fontTable("OS/2");
    const double ascent = i16(source.hhea, 4);
    const double descent = i16(source.hhea, 6);
    const double capHeight = os2.size() >= 90 && u16(os2, 0) >= 2 ? i16(os2, 88) : ascent;
    QPDFObjectHandle box = QPDFObjectHandle::newArray();
    for (int offset : {36, 38, 40, 42})
        box.appendItem(integer(scaled(i16(source.head, offset))));
    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(baseFont));
    descriptor.replaceKey("/Flags", integer(32)); // uses standard Latin characters
    descriptor.replaceKey("/FontBBox", box);
    descriptor.replaceKey("/ItalicAngle", integer(0));
    descriptor.replaceKey("/Ascent", integer(scaled(ascent)));
    descriptor.replaceKey("/Descent", integer(scaled(descent)));
    descriptor.replaceKey("/CapHeight", integer(scaled(capHeight)));
    descriptor.replaceKey("/StemV", integer(80));
    descriptor.replaceKey("/FontFile2", fontFile);

    // Code to glyph, two bytes a code from code 0 up to the last one mapped.
    QByteArray codeToGlyph(2 * (qsizetype(mapped.last().code) + 1), '\0');
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    for (qsizetype i = 0; i < mapped.size();) {
        QPDFObjectHandle run = QPDFObjectHandle::newArray();
        qsizetype j = i;
        for (; j < mapped.size() && mapped[j].code == mapped[i].code + (j - i); ++j) {
            put16(codeToGlyph, 2 * qsizetype(mapped[j].code), quint16(mapped[j].glyph));
            run.appendItem(integer(scaled(source.advance(mapped[j].glyph))));
        }
        widths.appendItem(integer(mapped[i].code));
        widths.appendItem(run);
        i = j;
    }
    QPDFObjectHandle codeToGlyphMap = QPDFObjectHandle::newStream(&pdf, codeToGlyph.toStdString());

    QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
    systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
    systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
    systemInfo.replaceKey("/Supplement", integer(0));
    QPDFObjectHandle descendant = QPDFObjectHandle::newDictionary();
    descendant.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    descendant.replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType2"));
    descendant.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseFont));
    descendant.replaceKey("/CIDSystemInfo", systemInfo);
    descendant.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
    descendant.replaceKey("/DW", integer(0));
    descendant.replaceKey("/W", widths);
    descendant.replaceKey("/CIDToGIDMap", codeToGlyphMap);

    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(pdf.makeIndirectObject(descendant));
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseFont));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    font.replaceKey("/DescendantFonts", descendants);
    font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, characterMap(mapped)));
    return pdf.makeIndirectObject(font);
}

} // namespace PdfUnicodeFont
