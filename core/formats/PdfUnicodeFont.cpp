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
#include "formats/TrueTypeSubset.h"
#include "platform/BoundedBytes.h"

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

// A subset tag: the embedded program holds some of the typefaces' glyphs only.
const char *const subsetTag = "VLRNCF+";

std::string hex4(quint32 value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0').toStdString();
}

// A character of the font: its code, the character it stands for and its glyph in the program.
struct Mapped {
    quint16 code;
    char32_t character;
    int glyph;
};

// A character the font will hold: the source whose typeface draws it and that typeface's glyph.
struct Drawn {
    char32_t character;
    qsizetype source;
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
        body += '<';
        body += hex4(mapped[i].code);
        body += "> <";
        body += hex4(mapped[j].code);
        body += "> <";
        body += utf16Hex(mapped[i].character);
        body += ">\n";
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

QPDFObjectHandle make(QPDF &pdf, const QList<Source> &sources)
{
    if (sources.isEmpty() || !PdfFontFallback::isTypeface(sources.first().typeface))
        return QPDFObjectHandle::newNull();

    // Each character comes from the first source that lists it and whose typeface has a glyph
    // for it.
    std::map<char32_t, Drawn> chosen;
    QList<TrueTypeSubset::Source> glyphSources;
    QStringList families;
    QStringList postScriptNames;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const QRawFont &typeface = sources[s].typeface;
        glyphSources.append({typeface, {}});
        if (!PdfFontFallback::isTypeface(typeface))
            continue;
        const int glyphCount = quint16(BoundedBytes::bigEndian16(typeface.fontTable("maxp"), 4));
        bool contributes = false;
        for (const char32_t c : sources[s].codePoints) {
            if (chosen.contains(c))
                continue;
            const QList<quint32> found = typeface.glyphIndexesForString(QString::fromUcs4(&c, 1));
            if (found.size() != 1 || found.first() == 0 || int(found.first()) >= glyphCount)
                continue;
            chosen[c] = {c, s, int(found.first())};
            glyphSources[s].glyphs.append(int(found.first()));
            contributes = true;
        }
        if (contributes || s == 0) {
            families.append(typeface.familyName());
            const QString name = PdfGlyphTextMap::postScriptName(typeface);
            postScriptNames.append(name.isEmpty() ? typeface.familyName().remove(u' ') : name);
        }
    }
    const QString postScriptName = postScriptNames.join(u'_');
    const std::optional<TrueTypeSubset::Program> program =
        TrueTypeSubset::write(glyphSources, families.join(QStringLiteral(" + ")), postScriptName);
    if (!program)
        return QPDFObjectHandle::newNull();

    // Characters of the Basic Multilingual Plane first, with their own code points as codes; the
    // others then take the free codes of the Private Use Area in turn.
    QList<Mapped> mapped;
    QSet<quint16> taken;
    QList<std::pair<char32_t, int>> beyond;
    for (const auto &[c, drawn] : chosen) {
        const auto glyph = program->glyphNumbers[drawn.source].constFind(drawn.glyph);
        if (glyph == program->glyphNumbers[drawn.source].constEnd())
            continue;
        if (c < 0x10000) {
            mapped.append({quint16(c), c, *glyph});
            taken.insert(quint16(c));
        } else {
            beyond.append({c, *glyph});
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

    std::string baseFont = "/";
    baseFont += subsetTag;
    baseFont += postScriptName.toStdString();
    const auto scaled = [&](double units) { return std::lround(units * 1000.0 / program->unitsPerEm); };

    const QByteArray &programBytes = program->bytes;
    QPDFObjectHandle fontFile = QPDFObjectHandle::newStream(&pdf, programBytes.toStdString());
    fontFile.getDict().replaceKey("/Length1", integer(programBytes.size()));

    QPDFObjectHandle box = QPDFObjectHandle::newArray();
    for (const int bound :
         {program->box.left(), program->box.top(), program->box.right(), program->box.bottom()})
        box.appendItem(integer(scaled(bound)));
    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(baseFont));
    descriptor.replaceKey("/Flags", integer(32)); // uses standard Latin characters
    descriptor.replaceKey("/FontBBox", box);
    descriptor.replaceKey("/ItalicAngle", integer(0));
    descriptor.replaceKey("/Ascent", integer(scaled(program->ascent)));
    descriptor.replaceKey("/Descent", integer(scaled(program->descent)));
    descriptor.replaceKey("/CapHeight", integer(scaled(program->capHeight)));
    descriptor.replaceKey("/StemV", integer(80));
    descriptor.replaceKey("/FontFile2", fontFile);

    // Code to glyph, two bytes a code from code 0 up to the last one mapped.
    QByteArray codeToGlyph(2 * (qsizetype(mapped.last().code) + 1), '\0');
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    for (qsizetype i = 0; i < mapped.size();) {
        QPDFObjectHandle run = QPDFObjectHandle::newArray();
        qsizetype j = i;
        for (; j < mapped.size() && mapped[j].code == mapped[i].code + (j - i); ++j) {
            BoundedBytes::putBigEndian16(codeToGlyph, 2 * qsizetype(mapped[j].code), quint16(mapped[j].glyph));
            run.appendItem(integer(scaled(program->advances.value(mapped[j].glyph))));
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
