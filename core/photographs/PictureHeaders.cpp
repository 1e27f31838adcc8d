#include "photographs/PictureHeaders.h"

#include <QList>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "photographs/BoundedInflate.h"
#include "photographs/PictureBytes.h"
#include "photographs/PictureInspection.h"
#include "photographs/PictureProblems.h"

using namespace PictureBytes;
using PictureProblems::refuse;

namespace PictureHeaders {

namespace {

bool isFrameMarker(int marker)
{
    // Baseline, extended, progressive and lossless, Huffman or arithmetic; not DHT, JPG or DAC.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The offset of the marker that ends the entropy-coded data starting at `at`: a 0xFF that is
// neither a stuffed zero nor a restart marker.
qint64 endOfEntropyCodedData(QByteArrayView bytes, qint64 at)
{
    while (at + 1 < bytes.size()) {
        const void *found = std::memchr(bytes.data() + at, 0xFF, size_t(bytes.size() - at - 1));
        if (!found)
            return bytes.size();
        at = static_cast<const char *>(found) - bytes.data();
        const quint32 next = byteAt(bytes, at + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
            at += 2;
        else if (next == 0xFF)
            at += 1;
        else
            return at;
    }
    return bytes.size();
}

// The compressed text or profile of a PNG chunk that its plugin inflates, or the chunk's plain
// text; empty for other chunks.
struct PngText {
    QByteArrayView data;
    bool compressed = false;
};

bool isPngMetadata(QByteArrayView type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt" || type == "iCCP" || type == "eXIf";
}

PngText pngText(QByteArrayView type, QByteArrayView data)
{
    const qsizetype keywordEnd = data.indexOf('\0');
    if (type == "tEXt" || type == "eXIf")
        return {data, false};
    if (keywordEnd < 0)
        return {};
    if (type == "zTXt" || type == "iCCP")
        return {slice(data, keywordEnd + 2, data.size()), true};
    if (type == "iTXt") {
        const bool compressed = byteAt(data, keywordEnd + 1) != 0;
        // The language tag and the translated keyword end in a zero byte each.
        qint64 at = keywordEnd + 3;
        for (int field = 0; field < 2; ++field) {
            const qsizetype end = slice(data, at, data.size()).indexOf('\0');
            if (end < 0)
                return {};
            at += end + 1;
        }
        return {slice(data, at, data.size()), compressed};
    }
    return {};
}

// A whole number of a text header (PNM, XBM, XPM); none when there is none or it is larger than
// any picture's side.
std::optional<qint64> textNumber(QByteArrayView text, qint64 &at)
{
    qint64 value = 0;
    const qint64 start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value > 0x7FFFFFFF)
            return std::nullopt;
        ++at;
    }
    if (at == start)
        return std::nullopt;
    return value;
}

bool isTextSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A WBMP's header numbers: seven bits a byte, the high bit set on all but the last byte.
std::optional<quint32> wbmpNumber(QByteArrayView bytes, qint64 &at)
{
    quint64 value = 0;
    for (int count = 0; count < 5; ++count) {
        if (!fits(bytes, at, 1))
            return std::nullopt;
        const quint32 byte = byteAt(bytes, at++);
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return value <= 0xFFFFFFFF ? std::optional<quint32>(quint32(value)) : std::nullopt;
    }
    return std::nullopt;
}

struct WbmpHeader {
    quint32 width = 0;
    quint32 height = 0;
    qint64 dataAt = 0;
};

std::optional<WbmpHeader> wbmpHeader(QByteArrayView bytes)
{
    qint64 at = 0;
    const std::optional<quint32> type = wbmpNumber(bytes, at);
    if (!type || *type != 0 || byteAt(bytes, at) != 0 || !fits(bytes, at, 1))
        return std::nullopt;
    ++at;
    const std::optional<quint32> width = wbmpNumber(bytes, at);
    const std::optional<quint32> height = wbmpNumber(bytes, at);
    if (!width || !height || *width == 0 || *height == 0)
        return std::nullopt;
    return WbmpHeader{*width, *height, at};
}

PictureFacts picture(const char *format, qint64 width, qint64 height)
{
    PictureFacts facts;
    facts.format = format;
    facts.size = QSize(int(width), int(height));
    return facts;
}

} // namespace

bool hasTooManyPixels(qint64 width, qint64 height, QString *problem)
{
    if (width * height <= PictureInspection::maximumPixels)
        return false;
    refuse(problem, PictureProblems::tooManyPixels(width * height));
    return true;
}

std::optional<PictureFacts> readJpeg(QByteArrayView bytes, QString *problem)
{
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return refuse(problem, PictureProblems::damaged());
    struct Component {
        int id;
        int horizontal;
        int vertical;
    };
    QList<Component> components;
    qint64 width = 0;
    qint64 height = 0;
    int precision = 8;
    bool progressive = false;
    std::optional<qint64> coefficientBytes;
    bool sawScan = false;
    qint64 scans = 0;
    qint64 blockScans = 0;
    // The blocks of one component, rounded up to whole units of its sampling.
    const auto blocksOf = [&](const Component &component) {
        int widest = 1;
        int tallest = 1;
        for (const Component &each : components) {
            widest = std::max(widest, each.horizontal);
            tallest = std::max(tallest, each.vertical);
        }
        const auto blocks = [](qint64 pixels, int factor, int largest) {
            const qint64 inBlocks = (pixels * factor + 8 * largest - 1) / (8 * largest);
            return (inBlocks + factor - 1) / factor * factor;
        };
        return blocks(width, component.horizontal, widest) * blocks(height, component.vertical, tallest);
    };
    qint64 at = 2;
    while (at + 4 <= bytes.size()) {
        if (byteAt(bytes, at) != 0xFF) {
            // Stray bytes between segments, which the decoder skips.
            at = endOfEntropyCodedData(bytes, at);
            continue;
        }
        const int marker = int(byteAt(bytes, at + 1));
        if (marker == 0xFF) { // a fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) // the end of the picture
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a segment
            at += 2;
            continue;
        }
        const qint64 length = bigEndian16(bytes, at + 2);
        const qint64 segment = at + 4;
        if (length < 2 || !fits(bytes, segment, length - 2))
            break;
        if (isFrameMarker(marker)) {
            if (length < 8)
                return refuse(problem, PictureProblems::damaged());
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            precision = int(byteAt(bytes, segment));
            height = bigEndian16(bytes, segment + 1);
            width = bigEndian16(bytes, segment + 3);
            const int count = int(byteAt(bytes, segment + 5));
            if (length < 8 + 3 * count)
                return refuse(problem, PictureProblems::damaged());
            components.clear();
            for (int i = 0; i < count; ++i) {
                const int factors = int(byteAt(bytes, segment + 6 + 3 * i + 1));
                components.append({int(byteAt(bytes, segment + 6 + 3 * i)), std::max(1, factors >> 4),
                                   std::max(1, factors & 0x0F)});
            }
        } else if (marker == 0xDA) {
            if (components.isEmpty() || length < 3)
                return refuse(problem, PictureProblems::damaged());
            const int inScan = int(byteAt(bytes, segment));
            if (!sawScan) {
                // The coefficients of the whole picture: a progressive file, or one whose first
                // scan leaves out a component, is decoded from every one of its 8 × 8 blocks at
                // once, whatever the scale it is decoded at; 64 coefficients of two bytes each.
                qint64 total = 0;
                for (const Component &component : components)
                    total += blocksOf(component) * 128;
                coefficientBytes = !progressive && inScan >= components.size() ? 0 : total;
                sawScan = true;
            }
            ++scans;
            for (int i = 0; i < inScan; ++i) {
                const int id = int(byteAt(bytes, segment + 1 + 2 * i));
                for (const Component &component : components) {
                    if (component.id == id) {
                        blockScans += blocksOf(component);
                        break;
                    }
                }
            }
            at = endOfEntropyCodedData(bytes, segment + length - 2);
            continue;
        }
        at = segment + length - 2;
    }
    if (!validSize(width, height) || components.isEmpty())
        return refuse(problem, PictureProblems::damaged());
    PictureFacts facts = picture("jpeg", width, height);
    facts.samplesPerPixel = int(components.size());
    facts.bitsPerSample = precision;
    facts.jpegCoefficientBytes = coefficientBytes;
    facts.jpegScans = scans;
    facts.decodedBytes = blockScans * jpegBlockScanWeight;
    // The plugin keeps the segments it reads for the picture's metadata.
    facts.heldBytes = bytes.size();
    return facts;
}

std::optional<PictureFacts> readPng(QByteArrayView bytes, QString *problem)
{
    qint64 allowance = maximumPngMetadataBytes;
    return readPngWithin(bytes, problem, allowance);
}

std::optional<PictureFacts> readPngWithin(QByteArrayView bytes, QString *problem, qint64 &metadataAllowance)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") || !fits(bytes, 8, 8 + 13 + 4) ||
        bigEndian32(bytes, 8) != 13 || slice(bytes, 12, 4) != "IHDR")
        return refuse(problem, PictureProblems::damaged());
    const qint64 width = bigEndian32(bytes, 16);
    const qint64 height = bigEndian32(bytes, 20);
    const int depth = int(byteAt(bytes, 24));
    const int colourType = int(byteAt(bytes, 25));
    const bool interlaced = byteAt(bytes, 28) != 0;
    int channels = 0;
    switch (colourType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return refuse(problem, PictureProblems::damaged());
    }
    if (!validSize(width, height) || depth < 1 || depth > 16)
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(width, height, problem))
        return std::nullopt;

    // Every chunk up to the end: the plugin reads the text, the profile and the metadata before
    // the picture and after it, inflating what is compressed.
    qint64 metadataBytes = 0;
    qint64 metadataChunks = 0;
    // The plugin's library keeps every chunk it knows but the picture's data.
    qint64 ancillaryBytes = 0;
    bool transparency = false;
    qint64 at = 8;
    while (fits(bytes, at, 12)) {
        const qint64 length = bigEndian32(bytes, at);
        const QByteArrayView type = slice(bytes, at + 4, 4);
        if (length > 0x7FFFFFFF || !fits(bytes, at + 8, length)) {
            // The plugin's library reads the picture's data as it comes, but takes the memory for
            // any other chunk's whole length before it reads it.
            if (type != "IDAT" && length <= 0x7FFFFFFF)
                return refuse(problem, PictureProblems::damaged());
            break;
        }
        if (type == "IEND")
            break;
        transparency = transparency || type == "tRNS";
        if (type != "IDAT")
            ancillaryBytes += length;
        if (isPngMetadata(type)) {
            if (++metadataChunks > maximumPngMetadataChunks)
                return refuse(problem, PictureProblems::tooMuchMetadata(maximumPngMetadataBytes));
            const PngText text = pngText(type, slice(bytes, at + 8, length));
            const qint64 inflated =
                text.compressed ? BoundedInflate::inflate(text.data, BoundedInflate::Wrapping::zlib,
                                                          std::max<qint64>(metadataAllowance, 0), false)
                                      .inflatedBytes
                                : text.data.size();
            metadataBytes += inflated;
            metadataAllowance -= inflated;
            if (metadataAllowance < 0)
                return refuse(problem, PictureProblems::tooMuchMetadata(maximumPngMetadataBytes));
        }
        at += 12 + length;
    }

    PictureFacts facts = picture("png", width, height);
    facts.samplesPerPixel = channels;
    facts.bitsPerSample = depth;
    facts.interlaced = interlaced;
    if (depth == 16)
        facts.bytesPerPixel = colourType == 0 && !transparency ? 2 : 8;
    else if ((colourType == 0 && !transparency) || colourType == 3)
        facts.bytesPerPixel = 1;
    facts.decodedBytes = rowBytes(width, height, qint64(channels) * depth);
    // The chunks besides the picture's data, and their text held as the plugin's and then the
    // picture's (two bytes a letter).
    facts.heldBytes = ancillaryBytes + metadataBytes * 4;
    return facts;
}

std::optional<PictureFacts> readGif(QByteArrayView bytes, QString *problem)
{
    if (!(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) || !fits(bytes, 0, 13))
        return refuse(problem, PictureProblems::damaged());
    const qint64 screenWidth = littleEndian16(bytes, 6);
    const qint64 screenHeight = littleEndian16(bytes, 8);
    const quint32 flags = byteAt(bytes, 10);
    qint64 at = 13;
    if (flags & 0x80)
        at += qint64(3) << ((flags & 7) + 1);
    // The first frame: extensions before it are skipped, sub-block by sub-block.
    qint64 frameRight = 0;
    qint64 frameBottom = 0;
    qint64 framePixels = 0;
    while (fits(bytes, at, 1)) {
        const quint32 introducer = byteAt(bytes, at);
        if (introducer == 0x21) {
            at += 2;
            while (fits(bytes, at, 1)) {
                const qint64 length = byteAt(bytes, at);
                at += 1 + length;
                if (length == 0)
                    break;
            }
        } else {
            if (introducer == 0x2C && fits(bytes, at, 10)) {
                const qint64 left = littleEndian16(bytes, at + 1);
                const qint64 top = littleEndian16(bytes, at + 3);
                const qint64 width = littleEndian16(bytes, at + 5);
                const qint64 height = littleEndian16(bytes, at + 7);
                frameRight = left + width;
                frameBottom = top + height;
                framePixels = width * height;
            }
            break;
        }
    }
    // The plugin draws the frames on a canvas of the logical screen, or of the first frame where
    // the screen has no size.
    const qint64 width = screenWidth > 0 ? screenWidth : frameRight;
    const qint64 height = screenHeight > 0 ? screenHeight : frameBottom;
    if (!validSize(width, height))
        return refuse(problem, PictureProblems::damaged());
    PictureFacts facts = picture("gif", width, height);
    const qint64 clippedFrame = std::min(framePixels, width * height);
    facts.decodedBytes = clippedFrame;
    // A frame to be undone is kept aside, within the canvas.
    facts.heldBytes = clippedFrame * 4;
    return facts;
}

std::optional<PictureFacts> readBmp(QByteArrayView bytes, QString *problem)
{
    if (!bytes.startsWith("BM") || !fits(bytes, 0, 26))
        return refuse(problem, PictureProblems::damaged());
    const qint64 infoSize = littleEndian32(bytes, 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    if (infoSize == 12) {
        width = littleEndian16(bytes, 18);
        height = littleEndian16(bytes, 20);
        bitsPerPixel = littleEndian16(bytes, 24);
    } else if (infoSize >= 16 && fits(bytes, 0, 30)) {
        width = qint32(littleEndian32(bytes, 18));
        // A negative height is a picture stored top row first.
        height = std::abs(qint64(qint32(littleEndian32(bytes, 22))));
        bitsPerPixel = littleEndian16(bytes, 28);
    }
    if (!validSize(width, height) || bitsPerPixel < 1 || bitsPerPixel > 32)
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(width, height, problem))
        return std::nullopt;
    PictureFacts facts = picture("bmp", width, height);
    facts.bytesPerPixel = bitsPerPixel <= 8 ? 1 : 4;
    facts.bitsPerSample = bitsPerPixel >= 16 ? 8 : int(bitsPerPixel);
    facts.decodedBytes = rowBytes(width, height, bitsPerPixel);
    return facts;
}

bool couldBeTga(QByteArrayView bytes)
{
    // As its plugin reads one: no colour map or an unused one, uncompressed true colour, 16, 24
    // or 32 bits a pixel, and the footer of the format's second version at the end.
    const quint32 depth = byteAt(bytes, 16);
    return bytes.size() >= 18 + 26 && bytes.endsWith(QByteArrayView("TRUEVISION-XFILE.\0", 18)) &&
           byteAt(bytes, 1) <= 1 && byteAt(bytes, 2) == 2 && (depth == 16 || depth == 24 || depth == 32) &&
           littleEndian16(bytes, 12) > 0 && littleEndian16(bytes, 14) > 0;
}

std::optional<PictureFacts> readTga(QByteArrayView bytes, QString *problem)
{
    if (!couldBeTga(bytes))
        return refuse(problem, PictureProblems::damaged());
    const qint64 width = littleEndian16(bytes, 12);
    const qint64 height = littleEndian16(bytes, 14);
    PictureFacts facts = picture("tga", width, height);
    facts.decodedBytes = rowBytes(width, height, byteAt(bytes, 16));
    return facts;
}

bool couldBeWbmp(QByteArrayView bytes)
{
    // Its plugin reads a file of exactly the bytes its header calls for.
    const std::optional<WbmpHeader> header = wbmpHeader(bytes);
    return header && bytes.size() - header->dataAt == rowBytes(header->width, header->height, 1);
}

std::optional<PictureFacts> readWbmp(QByteArrayView bytes, QString *problem)
{
    const std::optional<WbmpHeader> header = wbmpHeader(bytes);
    if (!header || !validSize(header->width, header->height))
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(header->width, header->height, problem))
        return std::nullopt;
    PictureFacts facts = picture("wbmp", header->width, header->height);
    facts.bytesPerPixel = 1;
    facts.samplesPerPixel = 1;
    facts.bitsPerSample = 1;
    facts.decodedBytes = rowBytes(header->width, header->height, 1);
    return facts;
}

std::optional<PictureFacts> readPnm(QByteArrayView bytes, QString *problem)
{
    const int kind = int(byteAt(bytes, 1)) - '0';
    if (byteAt(bytes, 0) != 'P' || kind < 1 || kind > 6)
        return refuse(problem, PictureProblems::damaged());
    const bool bitmap = kind == 1 || kind == 4;
    const bool text = kind <= 3;
    // Width, height and, but for a bitmap, the largest sample value; white space and comments
    // (from '#' to the end of the line) between them, and a comment right after the last.
    qint64 numbers[3] = {0, 0, 1};
    qint64 at = 2;
    qint64 commentBytes = 0;
    const auto skipComment = [&] {
        const qsizetype end = slice(bytes, at, bytes.size()).indexOf('\n');
        const qint64 next = end < 0 ? bytes.size() : at + end + 1;
        commentBytes += next - at;
        at = next;
    };
    const int count = bitmap ? 2 : 3;
    for (int index = 0; index < count; ++index) {
        for (;;) {
            while (at < bytes.size() && isTextSpace(bytes[at]))
                ++at;
            if (at >= bytes.size() || bytes[at] != '#')
                break;
            skipComment();
        }
        const std::optional<qint64> number = textNumber(bytes, at);
        if (!number)
            return refuse(problem, PictureProblems::damaged());
        numbers[index] = *number;
    }
    if (at < bytes.size() && bytes[at] == '#')
        skipComment();
    // Samples written as numbers may have comments between them too.
    if (text) {
        for (qsizetype hash = slice(bytes, at, bytes.size()).indexOf('#'); hash >= 0;
             hash = slice(bytes, at, bytes.size()).indexOf('#')) {
            at += hash;
            skipComment();
        }
    }
    // Its plugin reads comments a hundred bytes at a time, a line at a time: 200 MB of them take
    // seconds. A writer puts a line or two in the header.
    if (commentBytes > maximumPnmCommentBytes)
        return refuse(problem, PictureProblems::tooManyComments(maximumPnmCommentBytes));
    const qint64 width = numbers[0];
    const qint64 height = numbers[1];
    const qint64 maximum = numbers[2];
    if (!validSize(width, height) || maximum < 1 || maximum > 0xFFFF)
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(width, height, problem))
        return std::nullopt;
    static const char *const names[] = {"pbm", "pgm", "ppm"};
    PictureFacts facts = picture(names[(kind - 1) % 3], width, height);
    const int samples = kind == 3 || kind == 6 ? 3 : 1;
    const int bits = bitmap ? 1 : maximum > 255 ? 16 : 8;
    facts.samplesPerPixel = samples;
    facts.bitsPerSample = bits;
    facts.bytesPerPixel = samples == 3 ? (bits == 16 ? 8 : 4) : (bits == 16 ? 2 : 1);
    facts.decodedBytes = rowBytes(width, height, qint64(samples) * bits);
    // Samples written as numbers in text are read a character at a time.
    if (text)
        facts.decodedBytes += bytes.size();
    return facts;
}

std::optional<PictureFacts> readXbm(QByteArrayView bytes, QString *problem)
{
    // As its plugin reads it: lines of a C file, the first beginning with '#' within the first
    // 4 KB defining the width and the next one the height, each the last number on its line.
    constexpr qint64 longestLine = 300;
    constexpr qint64 headerBytes = 4096;
    qint64 at = 0;
    qint64 numbers[2] = {0, 0};
    int found = 0;
    while (found < 2 && at < std::min<qint64>(bytes.size(), headerBytes)) {
        const qsizetype end = slice(bytes, at, longestLine).indexOf('\n');
        if (end < 0)
            return refuse(problem, PictureProblems::damaged());
        const QByteArrayView line = slice(bytes, at, end);
        at += end + 1;
        if (found == 0 && !line.startsWith('#'))
            continue;
        qsizetype digits = line.size();
        while (digits > 0 && (isTextSpace(line[digits - 1])))
            --digits;
        qint64 start = digits;
        while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9')
            --start;
        const std::optional<qint64> number = textNumber(line.first(digits), start);
        if (!number)
            return refuse(problem, PictureProblems::damaged());
        numbers[found++] = *number;
    }
    if (found < 2 || numbers[0] < 1 || numbers[0] > 32767 || numbers[1] < 1 || numbers[1] > 32767)
        return refuse(problem, PictureProblems::damaged());
    PictureFacts facts = picture("xbm", numbers[0], numbers[1]);
    facts.bytesPerPixel = 1;
    facts.samplesPerPixel = 1;
    facts.bitsPerSample = 1;
    // Every byte of the picture is written as a number in text.
    facts.decodedBytes = bytes.size() + rowBytes(numbers[0], numbers[1], 1);
    return facts;
}

std::optional<PictureFacts> readXpm(QByteArrayView bytes, QString *problem)
{
    // The first string of the C array: width, height, colours and characters a pixel.
    const qsizetype open = bytes.indexOf('"');
    if (!bytes.startsWith("/* XPM") || open < 0)
        return refuse(problem, PictureProblems::damaged());
    qint64 at = open + 1;
    qint64 numbers[4] = {0, 0, 0, 0};
    for (qint64 &number : numbers) {
        while (at < bytes.size() && isTextSpace(bytes[at]))
            ++at;
        const std::optional<qint64> value = textNumber(bytes, at);
        if (!value)
            return refuse(problem, PictureProblems::damaged());
        number = *value;
    }
    const qint64 width = numbers[0];
    const qint64 height = numbers[1];
    const qint64 colours = numbers[2];
    if (!validSize(width, height) || colours < 1 || numbers[3] < 1)
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(width, height, problem))
        return std::nullopt;
    PictureFacts facts = picture("xpm", width, height);
    facts.bytesPerPixel = colours > 256 ? 4 : 1;
    // The text read a character at a time, and a colour looked up for every pixel.
    facts.decodedBytes = bytes.size() + width * height;
    // The colour table, one entry for each line of the file at most.
    facts.heldBytes = std::min(colours, bytes.size()) * 64;
    return facts;
}

} // namespace PictureHeaders
