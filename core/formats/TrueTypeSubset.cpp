/*
 * Builds one TrueType program out of glyphs taken from one or more typefaces. write() loads each
 * source into a Typeface and gathers the glyphs it asks for, along with every component of its
 * composite glyphs. It then renumbers them in turn after the first typeface's .notdef. Each glyph
 * is copied as it is, rescaled into the first typeface's units, or, for CFF outlines, redrawn as
 * quadratic contours, while glyf, loca and hmtx are built and bounds and maxima tracked. The first
 * typeface's head, hhea, maxp, post, OS/2 and hinting tables are patched with those, and
 * fontProgram() lays them out with a new name table, setting the checksums last.
 */
#include "formats/TrueTypeSubset.h"

#include <QByteArray>
#include <QPainterPath>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

#include "formats/PdfFontFallback.h"
#include "platform/BoundedBytes.h"

namespace TrueTypeSubset {

namespace {

// Composite glyph flags.
const quint16 argumentsAreWords = 0x0001;
// When set, a component's arguments are x and y offsets; when clear they are point numbers, which
// scaling leaves as they are.
const quint16 argumentsAreOffsets = 0x0002;
// Only one of the three transform flags is honoured, tested in this order, and it adds 2, 4 or 8
// bytes after the arguments.
const quint16 hasScale = 0x0008;
const quint16 moreComponents = 0x0020;
const quint16 hasXYScale = 0x0040;
const quint16 hasTwoByTwo = 0x0080;
const quint16 hasInstructions = 0x0100;

// Simple glyph flags.
const quint8 onCurve = 0x01;
// With a Short bit the delta is one unsigned byte and the matching Same bit gives its sign (set
// for positive). Without it, a set Same bit means the coordinate repeats the previous one and
// nothing is stored.
const quint8 xShort = 0x02;
const quint8 yShort = 0x04;
// A flag byte with this bit is followed by a count of further copies of it.
const quint8 repeats = 0x08;
const quint8 xSameOrPositive = 0x10;
const quint8 ySameOrPositive = 0x20;
const quint8 overlapping = 0x40;

// Big-endian, as every field of the program is.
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

// The table read as big-endian 32-bit words, zero-padded to a multiple of four, summed with
// quint32 wrap-around.
quint32 tableChecksum(const QByteArray &table)
{
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += BoundedBytes::bigEndian32(padded, i);
    return sum;
}

// Rounds a scaled value and clamps it to the signed 16 bits a glyf field holds: 20000 at scale
// 2.048 gives 32767 rather than a wrapped value.
qint16 scaled(int value, double scale)
{
    return qint16(std::clamp<long>(std::lround(value * scale), -32768, 32767));
}

// A typeface's tables, read through its glyph locations where its outlines are TrueType ones, or
// through its outlines as the font engine draws them where they are of another kind (the cubic
// curves of a CFF program).
struct Typeface {
    QRawFont font;
    // The typeface at one pixel to its unit, for drawing its outlines: set where they are not
    // TrueType ones.
    QRawFont atUnits;
    QByteArray head, hhea, maxp, hmtx, loca, glyf;
    int glyphCount = 0;
    int metricCount = 0;
    int unitsPerEm = 0;
    bool longOffsets = false;

    // False when the typeface can't be embedded: head, hhea or maxp too short to read the fields
    // below, counts that disagree with hmtx, a loca that can't locate every glyph, or neither glyf
    // nor a CFF program.
    bool load(const QRawFont &raw)
    {
        if (!PdfFontFallback::isTypeface(raw))
            return false;
        font = raw;
        head = raw.fontTable("head");
        hhea = raw.fontTable("hhea");
        maxp = raw.fontTable("maxp");
        hmtx = raw.fontTable("hmtx");
        loca = raw.fontTable("loca");
        glyf = raw.fontTable("glyf");
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6)
            return false;
        // The glyph count from maxp, the number of full metrics from hhea, the units per em from
        // head, and head's location format, which is 1 for 32-bit loca entries.
        glyphCount = quint16(BoundedBytes::bigEndian16(maxp, 4));
        metricCount = quint16(BoundedBytes::bigEndian16(hhea, 34));
        unitsPerEm = quint16(BoundedBytes::bigEndian16(head, 18));
        longOffsets = BoundedBytes::bigEndianSigned16(head, 50) == 1;
        // hmtx holds metricCount four-byte pairs, then a two-byte left bearing for each remaining
        // glyph: 10 glyphs with 4 metrics need 16 + 12 = 28 bytes.
        if (!(glyphCount > 0 && metricCount > 0 && metricCount <= glyphCount && unitsPerEm > 0 &&
              hmtx.size() >= 4 * metricCount + 2 * (glyphCount - metricCount)))
            return false;
        // loca has one entry more than there are glyphs, the last marking the end of the final
        // glyph.
        if (!glyf.isEmpty())
            return loca.size() >= (longOffsets ? 4 : 2) * (glyphCount + 1);
        if (raw.fontTable("CFF ").isEmpty() && raw.fontTable("CFF2").isEmpty())
            return false;
        // At a pixel size equal to the units per em, pathForGlyph gives coordinates in font units.
        atUnits = raw;
        atUnits.setPixelSize(unitsPerEm);
        return true;
    }

    // Whether the glyphs are drawn from the font engine's outlines rather than copied.
    bool drawnFromOutlines() const { return glyf.isEmpty(); }

    QByteArray glyph(int number) const
    {
        if (drawnFromOutlines())
            return {};
        // Short loca entries store half the byte offset: an entry of 0x0010 places the glyph at
        // byte 32 of glyf.
        const quint32 start = longOffsets ? BoundedBytes::bigEndian32(loca, 4 * number) : 2 * quint32(quint16(BoundedBytes::bigEndian16(loca, 2 * number)));
        const quint32 end =
            longOffsets ? BoundedBytes::bigEndian32(loca, 4 * (number + 1)) : 2 * quint32(quint16(BoundedBytes::bigEndian16(loca, 2 * (number + 1))));
        // A glyph whose start equals its end has no outline (a space, say). A reversed range or
        // one past glyf also gives empty data.
        if (end < start || end > quint32(glyf.size()))
            return {};
        return glyf.mid(start, end - start);
    }

    // Glyphs past the last full metric share its advance: with 4 metrics, glyph 9 takes glyph 3's.
    int advance(int number) const { return quint16(BoundedBytes::bigEndian16(hmtx, 4 * std::min(number, metricCount - 1))); }

    int leftBearing(int number) const
    {
        // Glyphs past metricCount keep only a left bearing, in the array that follows the full
        // metrics.
        return number < metricCount ? BoundedBytes::bigEndianSigned16(hmtx, 4 * number + 2)
                                    : BoundedBytes::bigEndianSigned16(hmtx, 4 * metricCount + 2 * (number - metricCount));
    }

    // The glyphs a composite glyph is built from.
    QList<int> components(int number) const
    {
        QList<int> parts;
        if (drawnFromOutlines())
            return parts;
        const QByteArray data = glyph(number);
        // A negative contour count marks a composite glyph, whose components start after the
        // ten-byte header.
        if (data.size() < 10 || BoundedBytes::bigEndianSigned16(data, 0) >= 0)
            return parts;
        qsizetype at = 10;
        for (;;) {
            // Truncated data ends the walk, keeping the parts read so far.
            if (at + 4 > data.size())
                break;
            const quint16 flags = quint16(BoundedBytes::bigEndian16(data, at));
            parts.append(quint16(BoundedBytes::bigEndian16(data, at + 2)));
            // Steps over the flags and the glyph number, then the arguments: two bytes, or four
            // when they are words.
            at += 4 + ((flags & argumentsAreWords) ? 4 : 2);
            if (flags & hasScale)
                at += 2;
            else if (flags & hasXYScale)
                at += 4;
            else if (flags & hasTwoByTwo)
                at += 8;
            if (!(flags & moreComponents))
                break;
        }
        return parts;
    }
};

// A simple glyph without instructions, of contours ending at the points `ends`, each point
// on or off the curve as its flag says (the overlap flag of the first point kept).
QByteArray simpleGlyph(const QList<quint16> &ends, const QList<quint8> &flags, const QList<int> &xs,
                       const QList<int> &ys)
{
    const qsizetype points = xs.size();
    QByteArray glyph;
    append16(glyph, quint16(ends.size()));
    // The bounding box heads the glyph. With no points it is written as zeros and the
    // minmax_element results are never read.
    const auto [xMin, xMax] = std::minmax_element(xs.cbegin(), xs.cend());
    const auto [yMin, yMax] = std::minmax_element(ys.cbegin(), ys.cend());
    for (const int bound : {points ? *xMin : 0, points ? *yMin : 0, points ? *xMax : 0, points ? *yMax : 0})
        append16(glyph, quint16(qint16(bound)));
    for (const quint16 end : std::as_const(ends))
        append16(glyph, end);
    append16(glyph, 0); // no instructions

    QByteArray newFlags;
    QByteArray xBytes;
    QByteArray yBytes;
    // A delta of 0 sets only the Same bit and stores nothing; -3 sets the Short bit and stores the
    // byte 3; 300 stores two bytes and sets neither bit.
    const auto encode = [](int delta, quint8 shortBit, quint8 sameBit, QByteArray &bytes) -> quint8 {
        if (delta == 0)
            return sameBit;
        if (delta >= -255 && delta <= 255) {
            bytes.append(char(std::abs(delta)));
            return quint8(shortBit | (delta > 0 ? sameBit : 0));
        }
        append16(bytes, quint16(qint16(delta)));
        return 0;
    };
    for (qsizetype i = 0; i < points; ++i) {
        // Only the on-curve bit and the first point's overlap bit carry over; every other bit
        // comes from the new deltas.
        quint8 flag = flags[i] & onCurve;
        if (i == 0)
            flag |= flags[0] & overlapping;
        flag |= encode(xs[i] - (i ? xs[i - 1] : 0), xShort, xSameOrPositive, xBytes);
        flag |= encode(ys[i] - (i ? ys[i - 1] : 0), yShort, ySameOrPositive, yBytes);
        newFlags.append(char(flag));
    }
    // Runs of one flag are written once with their length.
    for (qsizetype i = 0; i < newFlags.size();) {
        qsizetype run = 1;
        // A run is capped at 256 so its repeat count fits one byte: five equal flags become the
        // flag with the repeat bit, followed by 4.
        while (i + run < newFlags.size() && run < 256 && newFlags[i + run] == newFlags[i])
            ++run;
        if (run > 1) {
            glyph.append(char(quint8(newFlags[i]) | repeats));
            glyph.append(char(run - 1));
        } else {
            glyph.append(newFlags[i]);
        }
        i += run;
    }
    // Flags first, then every x delta, then every y delta, as glyf lays a simple glyph out.
    return glyph + xBytes + yBytes;
}

// A glyph of quadratic TrueType contours for an outline drawn at one pixel to a unit of its
// typeface (y downwards), scaled to the program's units. Each cubic curve becomes quadratic ones
// that stray from it by at most a quarter of a unit before the points are rounded to whole units
// (a thousandth of the em at most, invisible at any size a document prints); an empty outline
// gives an empty glyph.
QByteArray glyphFromOutline(const QPainterPath &outline, double scale)
{
    const double tolerance = 0.25;
    QList<quint16> ends;
    QList<quint8> flags;
    QList<int> xs;
    QList<int> ys;
    qsizetype contourStart = 0;
    const auto add = [&](QPointF point, bool on) {
        xs.append(int(std::lround(point.x() * scale)));
        // y is negated because the path's y grows downwards and TrueType's grows upwards.
        ys.append(int(std::lround(-point.y() * scale)));
        flags.append(on ? onCurve : 0);
    };
    const auto closeContour = [&] {
        // The path returns to its start with a line of its own: TrueType closes a contour itself.
        if (xs.size() - contourStart > 1 && (flags.last() & onCurve) && xs.last() == xs[contourStart] &&
            ys.last() == ys[contourStart]) {
            xs.removeLast();
            ys.removeLast();
            flags.removeLast();
        }
        // A contour of fewer than two points draws nothing and is dropped, so a lone moveTo leaves
        // the lists as they were before it.
        if (xs.size() - contourStart < 2) {
            xs.resize(contourStart);
            ys.resize(contourStart);
            flags.resize(contourStart);
        } else {
            ends.append(quint16(xs.size() - 1));
        }
        contourStart = xs.size();
    };
    // The cubic curve as quadratic ones: one where it strays little enough, else its halves.
    const auto cubic = [&](const auto &self, QPointF p0, QPointF c1, QPointF c2, QPointF p3, int depth) -> void {
        const QPointF bend = p3 - 3 * c2 + 3 * c1 - p0;
        // The gap between the cubic and the single quadratic whose control point is (3(c1 + c2) -
        // p0 - p3) / 4 is at most √3/36 times this vector's length. Multiplying by scale puts that
        // bound in program units.
        const double error = std::sqrt(3.0) / 36.0 * std::hypot(bend.x(), bend.y()) * scale;
        // Each half split at t = 1/2 has an eighth of the bend, so the error falls fast. Depth 10
        // caps a curve at 1024 quadratics.
        if (error <= tolerance || depth >= 10) {
            // Only the off-curve control point and the end are added, because the start is already
            // the previous on-curve point.
            add((3 * (c1 + c2) - p0 - p3) / 4, false);
            add(p3, true);
            return;
        }
        // Halves the curve at t = 1/2 by repeated midpoints.
        const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, middle = (ab + bc) / 2;
        self(self, p0, a, ab, middle, depth + 1);
        self(self, middle, bc, c, p3, depth + 1);
    };
    QPointF current;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            // A new moveTo closes the contour before it.
            if (xs.size() > contourStart)
                closeContour();
            add(element, true);
            break;
        case QPainterPath::LineToElement: add(element, true); break;
        case QPainterPath::CurveToElement:
            // A curveTo is followed by two data elements, the second control point and the end;
            // one cut short is skipped.
            if (i + 2 < outline.elementCount()) {
                cubic(cubic, current, element, outline.elementAt(i + 1), outline.elementAt(i + 2), 0);
                current = outline.elementAt(i + 2);
                i += 2;
                continue;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
        current = element;
    }
    if (xs.size() > contourStart)
        closeContour();
    // End points are 16-bit, so a glyph of more than 65535 points is left empty.
    if (xs.isEmpty() || xs.size() > 0xFFFF)
        return {};
    return simpleGlyph(ends, flags, xs, ys);
}

// A simple glyph scaled, without instructions; empty when its data is malformed.
QByteArray scaledSimpleGlyph(const QByteArray &data, double scale)
{
    // Each step checks the data's length before reading: first the end points and the instruction
    // length, then every flag and coordinate.
    const int contours = BoundedBytes::bigEndianSigned16(data, 0);
    qsizetype at = 10;
    if (data.size() < at + 2 * qsizetype(contours) + 2)
        return {};
    QList<quint16> ends;
    for (int k = 0; k < contours; ++k) {
        const quint16 end = quint16(BoundedBytes::bigEndian16(data, at + 2 * k));
        // End points may not decrease; the last one plus one is the glyph's point count.
        if (!ends.isEmpty() && end < ends.last())
            return {};
        ends.append(end);
    }
    const qsizetype points = ends.isEmpty() ? 0 : qsizetype(ends.last()) + 1;
    at += 2 * qsizetype(contours);
    // Skips the instructions: their two-byte length, then that many bytes.
    at += 2 + quint16(BoundedBytes::bigEndian16(data, at));

    QList<quint8> flags;
    flags.reserve(points);
    while (flags.size() < points) {
        if (at >= data.size())
            return {};
        const quint8 flag = quint8(data[at++]);
        int count = 1;
        if (flag & repeats) {
            if (at >= data.size())
                return {};
            // A repeated flag counts once plus its count byte, trimmed to the points still needed.
            count += quint8(data[at++]);
        }
        for (int k = 0; k < count && flags.size() < points; ++k)
            flags.append(flag);
    }
    // Deltas accumulate into absolute coordinates and each one is scaled on its own, so rounding
    // errors don't build up along a contour.
    const auto coordinates = [&](quint8 shortBit, quint8 sameBit, QList<int> &values) {
        int value = 0;
        for (const quint8 flag : std::as_const(flags)) {
            if (flag & shortBit) {
                if (at + 1 > data.size())
                    return false;
                const int delta = quint8(data[at++]);
                value += (flag & sameBit) ? delta : -delta;
            } else if (!(flag & sameBit)) {
                if (at + 2 > data.size())
                    return false;
                value += BoundedBytes::bigEndianSigned16(data, at);
                at += 2;
            }
            values.append(scaled(value, scale));
        }
        return true;
    };
    QList<int> xs;
    QList<int> ys;
    if (!coordinates(xShort, xSameOrPositive, xs) || !coordinates(yShort, ySameOrPositive, ys))
        return {};

    return simpleGlyph(ends, flags, xs, ys);
}

// A composite glyph with its parts renumbered, its offsets scaled and its instructions kept or
// dropped; empty when its data is malformed or a part has no number.
QByteArray rewrittenCompositeGlyph(const QByteArray &data, double scale, bool keepInstructions,
                                   const QHash<int, int> &numbers)
{
    // The header keeps its contour count; under a scale, its bounding box at offsets 2 to 8 is
    // scaled too.
    QByteArray glyph = data.left(10);
    if (scale != 1.0) {
        for (qsizetype offset = 2; offset < 10; offset += 2)
            BoundedBytes::putBigEndian16(glyph, offset, quint16(scaled(BoundedBytes::bigEndianSigned16(data, offset), scale)));
    }
    qsizetype at = 10;
    quint16 flags = 0;
    do {
        if (at + 4 > data.size())
            return {};
        flags = quint16(BoundedBytes::bigEndian16(data, at));
        // Each part's old number is mapped to its new one; a part that write() didn't number makes
        // the whole glyph empty.
        const auto number = numbers.constFind(quint16(BoundedBytes::bigEndian16(data, at + 2)));
        if (number == numbers.constEnd())
            return {};
        const qsizetype argumentBytes = (flags & argumentsAreWords) ? 4 : 2;
        const qsizetype transformBytes = (flags & hasScale)      ? 2
                                         : (flags & hasXYScale)  ? 4
                                         : (flags & hasTwoByTwo) ? 8
                                                                 : 0;
        if (at + 4 + argumentBytes + transformBytes > data.size())
            return {};
        // Dropping instructions clears their flag, so no reader looks for them after the last
        // component.
        quint16 written = keepInstructions ? flags : quint16(flags & ~hasInstructions);
        QByteArray arguments = data.mid(at + 4, argumentBytes);
        // Scaled offsets are written as words, since a scaled byte may no longer fit. Point-number
        // arguments and the unitless transform are copied as they are.
        if ((flags & argumentsAreOffsets) && scale != 1.0) {
            const int dx = (flags & argumentsAreWords) ? BoundedBytes::bigEndianSigned16(data, at + 4) : qint8(data[at + 4]);
            const int dy = (flags & argumentsAreWords) ? BoundedBytes::bigEndianSigned16(data, at + 6) : qint8(data[at + 5]);
            arguments.clear();
            append16(arguments, quint16(scaled(dx, scale)));
            append16(arguments, quint16(scaled(dy, scale)));
            written |= argumentsAreWords;
        }
        append16(glyph, written);
        append16(glyph, quint16(*number));
        glyph += arguments;
        glyph += data.mid(at + 4 + argumentBytes, transformBytes);
        at += 4 + argumentBytes + transformBytes;
    } while (flags & moreComponents);
    // Instructions follow the last component and, when kept, are copied together with their
    // length.
    if (keepInstructions && (flags & hasInstructions)) {
        const qsizetype length = quint16(BoundedBytes::bigEndian16(data, at));
        if (at + 2 + length > data.size())
            return {};
        glyph += data.mid(at, 2 + length);
    }
    return glyph;
}

// A glyph as the program holds it: as the typeface has it where it keeps its scale and its
// instructions (renumbered where it is composite), else scaled without instructions.
QByteArray rewrittenGlyph(const QByteArray &data, double scale, bool keepInstructions,
                          const QHash<int, int> &numbers)
{
    // Data shorter than the ten-byte header, an empty glyph among them, stays empty.
    if (data.size() < 10)
        return {};
    if (BoundedBytes::bigEndianSigned16(data, 0) < 0)
        return rewrittenCompositeGlyph(data, scale, keepInstructions, numbers);
    // An unscaled simple glyph whose instructions are kept is copied byte for byte.
    if (scale == 1.0 && keepInstructions)
        return data;
    return scaledSimpleGlyph(data, scale);
}

QByteArray nameTable(const QString &family, const QString &postScriptName)
{
    // Name IDs 1, 2, 4 and 6 (family, subfamily, full name and PostScript name), each in UTF-16
    // big-endian for the Windows Unicode platform.
    const QString names[] = {family, QStringLiteral("Regular"), family, postScriptName};
    const quint16 ids[] = {1, 2, 4, 6};
    QByteArray strings;
    QByteArray table;
    append16(table, 0);
    append16(table, 4);
    // String storage starts after the six-byte header and four twelve-byte records.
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

// The tables laid out as one program, with the checksums and the head's adjustment.
QByteArray fontProgram(const std::map<QByteArray, QByteArray> &tables)
{
    // searchRange, entrySelector and rangeShift come from the largest power of two not above the
    // table count: 9 tables give power 8 and log 3, hence 128, 3 and 16.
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
    const quint32 offset = quint32(12 + 16 * count);
    QByteArray body;
    qsizetype headOffset = -1;
    // std::map yields the tags in ascending byte order, as the directory requires; each table
    // starts on a four-byte boundary.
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
        BoundedBytes::putBigEndian32(program, headOffset + 8, 0xB1B0AFBA - tableChecksum(program));
    return program;
}

} // namespace

// Fails when the first source can't be loaded or more than 65535 glyphs result. A later source
// that can't be loaded contributes nothing, and its glyphNumbers stays empty.
std::optional<Program> write(const QList<Source> &sources, const QString &family,
                             const QString &postScriptName)
{
    QList<Typeface> faces;
    for (const Source &source : sources) {
        Typeface face;
        if (!face.load(source.typeface)) {
            if (faces.isEmpty())
                return std::nullopt;
            // An empty face keeps faces aligned index for index with sources.
            face = Typeface();
        }
        faces.append(face);
    }
    if (faces.isEmpty())
        return std::nullopt;
    const Typeface &first = faces.first();

    Program program;
    program.unitsPerEm = first.unitsPerEm;
    program.glyphNumbers.resize(sources.size());

    // Each source's glyphs with those they are built from, numbered in turn after the first
    // typeface's .notdef.
    QList<QList<int>> kept(sources.size());
    int next = 1;
    // The first typeface's glyph 0 stays glyph 0, the .notdef.
    program.glyphNumbers[0].insert(0, 0);
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const Typeface &face = faces[s];
        if (face.glyphCount == 0)
            continue;
        QSet<int> glyphs;
        QList<int> pending;
        for (const int glyph : sources[s].glyphs) {
            // Glyph 0, numbers past the typeface and duplicates are skipped.
            if (glyph > 0 && glyph < face.glyphCount && !glyphs.contains(glyph)) {
                glyphs.insert(glyph);
                pending.append(glyph);
            }
        }
        // Follows components of components until nothing new turns up, since a part may itself be
        // composite.
        while (!pending.isEmpty()) {
            for (const int part : face.components(pending.takeLast())) {
                if (part < face.glyphCount && !glyphs.contains(part)) {
                    glyphs.insert(part);
                    pending.append(part);
                }
            }
        }
        kept[s] = QList<int>(glyphs.cbegin(), glyphs.cend());
        std::sort(kept[s].begin(), kept[s].end());
        // A composite glyph may be built of the .notdef, which the first typeface's glyphs begin
        // with anyway.
        if (s == 0 && (kept[s].isEmpty() || kept[s].first() != 0))
            kept[s].prepend(0);
        // For example, if the first source asks for glyphs 5 and 3 and 5 is built of 7, kept is 0,
        // 3, 5, 7, numbered 0, 1, 2, 3. A second source's glyph 2 then becomes 4.
        for (const int glyph : std::as_const(kept[s])) {
            if (!program.glyphNumbers[s].contains(glyph))
                program.glyphNumbers[s].insert(glyph, next++);
        }
    }
    // maxp and hhea hold the glyph count in 16 bits.
    if (next > 0xFFFF)
        return std::nullopt;

    QByteArray glyf;
    QByteArray loca;
    QByteArray hmtx;
    int advanceMax = 0;
    int minLeft = 0x7FFF;
    int minRight = 0x7FFF;
    int extentMax = -0x8000;
    bool anyOutline = false;
    // The most points and contours of a glyph drawn from outlines.
    int drawnPoints = 0;
    int drawnContours = 0;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const Typeface &face = faces[s];
        // Scales into the first typeface's units: a 1000-unit face after a 2048-unit first one
        // gives 2.048.
        const double scale = double(first.unitsPerEm) / (face.unitsPerEm ? face.unitsPerEm : 1);
        for (const int glyph : std::as_const(kept[s])) {
            QByteArray data;
            if (face.drawnFromOutlines()) {
                data = glyphFromOutline(face.atUnits.pathForGlyph(quint32(glyph)), scale);
                if (!data.isEmpty()) {
                    const int contours = BoundedBytes::bigEndianSigned16(data, 0);
                    drawnContours = std::max(drawnContours, contours);
                    // The last contour's end point plus one is the redrawn glyph's point count.
                    drawnPoints = std::max(drawnPoints, int(BoundedBytes::bigEndian16(data, 10 + 2 * (contours - 1))) + 1);
                }
            } else {
                // Instructions are kept only for the first typeface, whose hinting tables the
                // program carries.
                data = rewrittenGlyph(face.glyph(glyph), scale, s == 0, program.glyphNumbers[s]);
            }
            // Every loca entry is a 32-bit offset, matching the long format head is given below;
            // each glyph is padded to four bytes.
            append32(loca, quint32(glyf.size()));
            glyf += data;
            while (glyf.size() % 4)
                glyf.append('\0');
            const int advance = std::max(0, int(scaled(face.advance(glyph), scale)));
            // Each glyph gets a full metric pair, so hhea's metric count becomes the glyph count.
            append16(hmtx, quint16(advance));
            // An outline drawn anew stands where the typeface draws it: its left bearing is its
            // leftmost point.
            append16(hmtx, quint16(face.drawnFromOutlines() ? (data.isEmpty() ? 0 : BoundedBytes::bigEndianSigned16(data, 2))
                                                            : scaled(face.leftBearing(glyph), scale)));
            program.advances.append(advance);
            advanceMax = std::max(advanceMax, advance);
            if (!data.isEmpty()) {
                // The glyph header's xMin, yMin, xMax and yMax, so the rect's top is the lowest y.
                const QRect box(QPoint(BoundedBytes::bigEndianSigned16(data, 2), BoundedBytes::bigEndianSigned16(data, 4)), QPoint(BoundedBytes::bigEndianSigned16(data, 6), BoundedBytes::bigEndianSigned16(data, 8)));
                program.box = anyOutline ? program.box.united(box) : box;
                anyOutline = true;
                minLeft = std::min(minLeft, box.left());
                // The right side bearing is the advance less xMax.
                minRight = std::min(minRight, advance - box.right());
                extentMax = std::max(extentMax, box.right());
            }
        }
    }
    append32(loca, quint32(glyf.size()));

    QByteArray head = first.head;
    BoundedBytes::putBigEndian32(head, 8, 0);  // checksum adjustment, set with the whole program
    BoundedBytes::putBigEndian16(head, 50, 1); // long glyph locations
    // head's xMin, yMin, xMax and yMax, taken from the union of every outline.
    BoundedBytes::putBigEndian16(head, 36, quint16(qint16(program.box.left())));
    BoundedBytes::putBigEndian16(head, 38, quint16(qint16(program.box.top())));
    BoundedBytes::putBigEndian16(head, 40, quint16(qint16(program.box.right())));
    BoundedBytes::putBigEndian16(head, 42, quint16(qint16(program.box.bottom())));

    QByteArray hhea = first.hhea;
    // advanceWidthMax; the minimum side bearings and xMaxExtent keep the first typeface's values
    // when no glyph has an outline.
    BoundedBytes::putBigEndian16(hhea, 10, quint16(advanceMax));
    if (anyOutline) {
        BoundedBytes::putBigEndian16(hhea, 12, quint16(qint16(minLeft)));
        BoundedBytes::putBigEndian16(hhea, 14, quint16(qint16(std::clamp(minRight, -0x8000, 0x7FFF))));
        BoundedBytes::putBigEndian16(hhea, 16, quint16(qint16(extentMax)));
    }
    // The number of full metrics, one per glyph.
    BoundedBytes::putBigEndian16(hhea, 34, quint16(next));

    // Every glyph's points, contours and parts stay as they were: the largest of each TrueType
    // typeface and of the glyphs drawn from outlines bound the program's. A typeface of other
    // outlines has the short table without them, which TrueType's replaces.
    QByteArray maxp = first.maxp;
    if (maxp.size() < 32) {
        maxp = QByteArray(32, '\0');
        BoundedBytes::putBigEndian32(maxp, 0, 0x00010000);
        BoundedBytes::putBigEndian16(maxp, 14, 2); // the twilight zone is there, empty
    }
    BoundedBytes::putBigEndian16(maxp, 4, quint16(next));
    // raise only grows a field, so each one stays an upper bound over every glyph kept.
    const auto raise = [&](qsizetype offset, quint16 value) {
        BoundedBytes::putBigEndian16(maxp, offset, std::max(quint16(BoundedBytes::bigEndian16(maxp, offset)), value));
    };
    for (const Typeface &face : std::as_const(faces)) {
        if (face.drawnFromOutlines() || face.maxp.size() < 32)
            continue;
        // maxPoints, maxContours, maxCompositePoints, maxCompositeContours, maxComponentElements
        // and maxComponentDepth of each TrueType typeface.
        for (const qsizetype offset : {6, 8, 10, 12, 28, 30})
            raise(offset, quint16(BoundedBytes::bigEndian16(face.maxp, offset)));
    }
    // Redrawn outlines are simple glyphs, so only points and contours can grow here.
    raise(6, quint16(drawnPoints));
    raise(8, quint16(drawnContours));

    // The 32-byte post header keeps the first typeface's italic angle, underline and fixed-pitch
    // fields; version 3 carries no glyph names, so none refer to the old numbers.
    QByteArray post = first.font.fontTable("post").left(32);
    std::map<QByteArray, QByteArray> tables = {
        {"head", head},
        {"hhea", hhea},
        {"maxp", maxp},
        {"hmtx", hmtx},
        {"loca", loca},
        {"glyf", glyf},
        {"name", nameTable(family, postScriptName)},
    };
    if (post.size() == 32) {
        BoundedBytes::putBigEndian32(post, 0, 0x00030000); // no glyph names
        tables["post"] = post;
    }
    // The first typeface's hinting programs, which its glyphs' instructions call (a typeface of
    // other outlines has none).
    for (const char *tag : {"OS/2", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = first.font.fontTable(tag);
        if (!table.isEmpty())
            tables[tag] = table;
    }
    program.bytes = fontProgram(tables);

    // Ascent and descent come from hhea, and cap height from an OS/2 table of version 2 or later,
    // else the ascent. All are in the first typeface's units, which the program shares.
    const QByteArray os2 = first.font.fontTable("OS/2");
    program.ascent = BoundedBytes::bigEndianSigned16(first.hhea, 4);
    program.descent = BoundedBytes::bigEndianSigned16(first.hhea, 6);
    program.capHeight = os2.size() >= 90 && quint16(BoundedBytes::bigEndian16(os2, 0)) >= 2 ? BoundedBytes::bigEndianSigned16(os2, 88) : program.ascent;
    return program;
}

} // namespace TrueTypeSubset
