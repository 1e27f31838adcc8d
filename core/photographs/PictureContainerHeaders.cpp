// The headers of the formats that hold strips, frames or pictures of other formats: TIFF, WebP,
// ICO and CUR, ICNS and MNG (see PictureHeaders.h).

#include <algorithm>
#include <iterator>

#include "photographs/PictureBytes.h"
#include "photographs/PictureHeaders.h"
#include "photographs/PictureProblems.h"

using namespace PictureBytes;
using PictureProblems::refuse;

namespace PictureHeaders {

namespace {

// How many times `needle` occurs in `bytes`.
qint64 occurrences(QByteArrayView bytes, QByteArrayView needle)
{
    qint64 count = 0;
    for (qsizetype at = bytes.indexOf(needle); at >= 0; at = bytes.indexOf(needle, at + 1))
        ++count;
    return count;
}

// What a TIFF costs its plugin for each strip or tile besides the samples: seeking, reading and
// setting up its decoder, in bytes of samples.
constexpr qint64 tiffPieceWeight = 1024;

// The largest icon of an ICNS file held in raw samples (its plugin knows their sizes by type).
constexpr qint64 largestRawIcon = 1024;

const QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);

// The kinds of chunk an MNG animation is drawn from here: its header, frames, definitions and
// background, and plain PNG pictures with their ancillary chunks. Anything else is refused: the
// animation's library repeats a loop or the whole animation (LOOP, TERM) without end when its
// frames have no delay, and delta pictures, magnification, JNG pictures and compressed text
// cost it more than their pictures.
bool isDrawnMngChunk(QByteArrayView type)
{
    static const char *const drawn[] = {"MHDR", "MEND", "FRAM", "DEFI", "BACK", "IHDR",
                                        "PLTE", "tRNS", "IDAT", "IEND", "gAMA", "cHRM",
                                        "sRGB", "bKGD", "pHYs", "sBIT", "tEXt", "tIME"};
    return std::any_of(std::begin(drawn), std::end(drawn), [&](const char *name) { return type == name; });
}

} // namespace

std::optional<PictureFacts> readTiff(QByteArrayView bytes, QString *problem)
{
    const bool little = bytes.startsWith(QByteArrayView("II*\0", 4));
    if (!little && !bytes.startsWith(QByteArrayView("MM\0*", 4)))
        return refuse(problem, PictureProblems::damaged());
    const auto u16 = [&](qint64 at) { return little ? littleEndian16(bytes, at) : bigEndian16(bytes, at); };
    const auto u32 = [&](qint64 at) { return little ? littleEndian32(bytes, at) : bigEndian32(bytes, at); };
    const qint64 directory = u32(4);
    if (!fits(bytes, directory, 2) || !fits(bytes, directory + 2, qint64(u16(directory)) * 12))
        return refuse(problem, PictureProblems::damaged());
    const qint64 entries = u16(directory);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerSample = 1;
    qint64 samplesPerPixel = 1;
    qint64 compression = 1;
    qint64 rowsPerStrip = 0xFFFFFFFF;
    qint64 tileWidth = 0;
    qint64 tileLength = 0;
    qint64 pieces = 0;
    // The plugin's library reads the data of every entry of the directory, wherever it points,
    // and a strip's or tile's stored bytes whole before it decodes them.
    qint64 entryData = 0;
    qint64 largestStoredPiece = 0;
    bool countsRead = false;
    for (qint64 index = 0; index < entries; ++index) {
        const qint64 entry = directory + 2 + index * 12;
        const quint32 tag = u16(entry);
        const quint32 type = u16(entry + 2);
        const qint64 count = u32(entry + 4);
        qint64 typeSize = 0;
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7: typeSize = 1; break;
        case 3:
        case 8: typeSize = 2; break;
        case 4:
        case 9:
        case 11:
        case 13: typeSize = 4; break;
        case 5:
        case 10:
        case 12:
        case 16:
        case 17:
        case 18: typeSize = 8; break;
        default: break;
        }
        const qint64 dataSize = typeSize * count;
        const qint64 dataAt = dataSize > 4 ? qint64(u32(entry + 8)) : entry + 8;
        if (dataSize > 4)
            entryData += std::min<qint64>(dataSize, bytes.size());
        // The entry's value at `index`, a short or a long.
        const auto value = [&](qint64 at) -> qint64 {
            if (at >= count || !fits(bytes, dataAt + at * typeSize, typeSize))
                return 0;
            return type == 3 ? u16(dataAt + at * 2) : type == 4 ? u32(dataAt + at * 4) : 0;
        };
        switch (tag) {
        case 256: width = value(0); break;
        case 257: height = value(0); break;
        case 258:
            // One for each sample; the largest counts.
            for (qint64 sample = 0; sample < std::min<qint64>(count, 16); ++sample)
                bitsPerSample = std::max(bitsPerSample, value(sample));
            break;
        case 259: compression = value(0); break;
        case 277: samplesPerPixel = value(0); break;
        case 278: rowsPerStrip = value(0); break;
        case 322: tileWidth = value(0); break;
        case 323: tileLength = value(0); break;
        case 273:
        case 324: pieces = std::max(pieces, count); break;
        case 279:
        case 325:
            // As many counts as there are strips or tiles, all within the file; the library reads
            // the first entry of a tag and ignores the others.
            if (countsRead)
                break;
            countsRead = true;
            for (qint64 piece = 0;
                 piece < std::min<qint64>(count, bytes.size() / std::max<qint64>(typeSize, 1)); ++piece)
                largestStoredPiece = std::max(largestStoredPiece, value(piece));
            break;
        default: break;
        }
    }
    if (!validSize(width, height) || samplesPerPixel < 1 || bitsPerSample < 1 || bitsPerSample > 64)
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(width, height, problem))
        return std::nullopt;
    const qint64 pixelBits = samplesPerPixel * bitsPerSample;
    // One strip or tile decoded whole; tiles may be larger than the picture.
    const bool tiled = tileWidth > 0 && tileLength > 0;
    // A tile is decoded whole: one larger than any picture read here is refused before its size
    // is counted.
    if (tiled && !validSize(tileWidth, tileLength))
        return refuse(problem, PictureProblems::damaged());
    if (tiled && hasTooManyPixels(tileWidth, tileLength, problem))
        return std::nullopt;
    const qint64 pieceWidth = tiled ? tileWidth : width;
    const qint64 pieceRows = tiled ? tileLength : std::clamp<qint64>(rowsPerStrip, 1, height);
    const qint64 pieceBytes = rowBytes(pieceWidth, pieceRows, pixelBits);

    PictureFacts facts;
    facts.format = "tiff";
    facts.size = QSize(int(width), int(height));
    facts.samplesPerPixel = int(samplesPerPixel);
    facts.bitsPerSample = int(bitsPerSample);
    if (bitsPerSample >= 32)
        facts.bytesPerPixel = 16;
    else if (bitsPerSample > 8)
        facts.bytesPerPixel = samplesPerPixel == 1 ? 2 : 8;
    else
        facts.bytesPerPixel = samplesPerPixel == 1 ? 1 : 4;
    facts.decodedBytes = rowBytes(width, height, pixelBits) + entryData + pieces * tiffPieceWeight;
    // A JPEG-compressed strip or tile may be stored in many scans, each read over all its blocks:
    // every scan marker in the file is counted as one over a whole piece.
    if (compression == 6 || compression == 7) {
        const qint64 pieceBlocks = (pieceWidth / 8 + 1) * (pieceRows / 8 + 1) * samplesPerPixel;
        facts.decodedBytes +=
            occurrences(bytes, QByteArrayView("\xFF\xDA", 2)) * pieceBlocks * jpegBlockScanWeight;
    }
    // The entries' data, a strip's or a tile's stored bytes (within the file), and a tile decoded
    // whole (a strip is decoded a row at a time into the picture).
    facts.heldBytes =
        entryData + std::min<qint64>(largestStoredPiece, bytes.size()) + (tiled ? pieceBytes : 0);
    return facts;
}

std::optional<PictureFacts> readWebp(QByteArrayView bytes, QString *problem)
{
    if (!bytes.startsWith("RIFF") || slice(bytes, 8, 4) != "WEBP")
        return refuse(problem, PictureProblems::damaged());
    qint64 canvasWidth = 0;
    qint64 canvasHeight = 0;
    bool animated = false;
    bool lossless = false;
    bool alpha = false;
    qint64 largestFrame = 0;
    qint64 frameWidth = 0;
    qint64 frameHeight = 0;
    // The size of a picture chunk's frame, lossy or lossless.
    const auto frameOf = [&](QByteArrayView type, qint64 data) {
        if (type == "VP8L" && byteAt(bytes, data) == 0x2F) {
            const quint32 bits = littleEndian32(bytes, data + 1);
            lossless = true;
            return std::pair<qint64, qint64>((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
        }
        if (type == "VP8 " && slice(bytes, data + 3, 3) == QByteArrayView("\x9D\x01\x2A", 3))
            return std::pair<qint64, qint64>(littleEndian16(bytes, data + 6) & 0x3FFF,
                                             littleEndian16(bytes, data + 8) & 0x3FFF);
        return std::pair<qint64, qint64>(0, 0);
    };
    qint64 at = 12;
    while (fits(bytes, at, 8)) {
        const QByteArrayView type = slice(bytes, at, 4);
        const qint64 length = littleEndian32(bytes, at + 4);
        const qint64 data = at + 8;
        if (type == "VP8X") {
            animated = byteAt(bytes, data) & 0x02;
            canvasWidth = qint64(littleEndian24(bytes, data + 4)) + 1;
            canvasHeight = qint64(littleEndian24(bytes, data + 7)) + 1;
        } else if (type == "ALPH") {
            alpha = true;
        } else if (type == "ANMF") {
            const qint64 width = qint64(littleEndian24(bytes, data + 6)) + 1;
            const qint64 height = qint64(littleEndian24(bytes, data + 9)) + 1;
            largestFrame = std::max(largestFrame, width * height);
            // The frame's own chunks: its picture and its alpha.
            for (qint64 inner = data + 16; fits(bytes, inner, 8) && inner < data + length;) {
                const QByteArrayView innerType = slice(bytes, inner, 4);
                alpha = alpha || innerType == "ALPH";
                frameOf(innerType, inner + 8);
                // Counted in 64 bits: a length near 2^32 would wrap back to where it stands.
                const qint64 innerLength = littleEndian32(bytes, inner + 4);
                inner += 8 + innerLength + (innerLength & 1);
            }
        } else {
            const auto [width, height] = frameOf(type, data);
            if (width > 0 && height > 0) {
                frameWidth = width;
                frameHeight = height;
                largestFrame = std::max(largestFrame, width * height);
            }
        }
        at = data + length + (length & 1);
    }
    const qint64 width = canvasWidth > 0 ? canvasWidth : frameWidth;
    const qint64 height = canvasHeight > 0 ? canvasHeight : frameHeight;
    if (!validSize(width, height))
        return refuse(problem, PictureProblems::damaged());
    const qint64 canvas = width * height;
    largestFrame = std::max(largestFrame, animated ? 0 : canvas);
    PictureFacts facts;
    facts.format = "webp";
    facts.size = QSize(int(width), int(height));
    facts.samplesPerPixel = alpha ? 4 : 3;
    // Every frame decoded into 32-bit colour; an animation's first frame is then drawn on the canvas.
    facts.decodedBytes = largestFrame * 4 + (animated ? canvas * 4 : 0);
    // The plugin's copy of the file, a lossless frame's own buffer of 32-bit colour, the alpha
    // plane, and an animation's frame beside its canvas.
    facts.heldBytes = bytes.size() + (lossless ? largestFrame * 4 : 0) + (alpha ? largestFrame : 0) +
                      (animated ? largestFrame * 4 : 0);
    return facts;
}

std::optional<PictureFacts> readIco(QByteArrayView bytes, QString *problem)
{
    const quint32 type = littleEndian16(bytes, 2);
    if (!fits(bytes, 0, 6 + 16) || littleEndian16(bytes, 0) != 0 || (type != 1 && type != 2) ||
        littleEndian16(bytes, 4) == 0)
        return refuse(problem, PictureProblems::damaged());
    // The plugin reads the first icon of the directory: a PNG picture, or a bitmap of at most
    // 256 × 256 pixels with its mask.
    const qint64 entryWidth = byteAt(bytes, 6);
    const qint64 entryHeight = byteAt(bytes, 7);
    const QByteArrayView payload = slice(bytes, littleEndian32(bytes, 6 + 12), littleEndian32(bytes, 6 + 8));
    const char *format = type == 1 ? "ico" : "cur";
    if (payload.startsWith(pngSignature)) {
        std::optional<PictureFacts> facts = readPng(payload, problem);
        if (!facts)
            return std::nullopt;
        facts->format = format;
        facts->heldBytes += payload.size();
        return facts;
    }
    const qint64 headerWidth = qint32(littleEndian32(payload, 4));
    const qint64 headerHeight = qint32(littleEndian32(payload, 8)) / 2;
    const qint64 width = std::clamp<qint64>(entryWidth ? entryWidth : headerWidth, 1, 256);
    const qint64 height = std::clamp<qint64>(entryHeight ? entryHeight : headerHeight, 1, 256);
    PictureFacts facts;
    facts.format = format;
    facts.size = QSize(int(width), int(height));
    facts.samplesPerPixel = 4;
    facts.decodedBytes = width * height * 5;
    facts.heldBytes = payload.size();
    return facts;
}

std::optional<PictureFacts> readIcns(QByteArrayView bytes, QString *problem)
{
    if (!bytes.startsWith("icns") || !fits(bytes, 0, 8))
        return refuse(problem, PictureProblems::damaged());
    // Every icon of the file, the costliest counting: raw ones are at most 1024 × 1024 pixels,
    // PNG ones are decoded whole at their own size.
    std::optional<PictureFacts> costliest;
    // The text and profiles of all its PNG pictures together.
    qint64 metadataAllowance = maximumPngMetadataBytes;
    const auto cost = [](const PictureFacts &facts) {
        return qint64(facts.size.width()) * facts.size.height() * facts.bytesPerPixel + facts.decodedBytes +
               facts.heldBytes;
    };
    qint64 at = 8;
    // Every block to the end of the bytes, whatever length the file's header gives.
    while (fits(bytes, at, 8)) {
        // The plugin reads a block's whole length as it stands: one shorter than its own header,
        // or running past the file, would have it ask for gigabytes.
        const qint64 length = bigEndian32(bytes, at + 4);
        if (length < 8 || !fits(bytes, at, length))
            return refuse(problem, PictureProblems::damaged());
        if (slice(bytes, at, 4) == "TOC ") {
            // The plugin takes the icons that follow from the table of contents, with the lengths
            // the table gives them: a table that does not match the blocks it lists is refused.
            qint64 listed = at + length;
            for (qint64 entry = at + 8; entry + 8 <= at + length; entry += 8) {
                const qint64 entryLength = bigEndian32(bytes, entry + 4);
                if (entryLength < 8 || !fits(bytes, listed, entryLength) ||
                    slice(bytes, listed, 4) != slice(bytes, entry, 4) ||
                    bigEndian32(bytes, listed + 4) != entryLength)
                    return refuse(problem, PictureProblems::damaged());
                listed += entryLength;
            }
            at += length;
            continue;
        }
        const QByteArrayView payload = slice(bytes, at + 8, length - 8);
        std::optional<PictureFacts> icon;
        if (payload.startsWith(pngSignature)) {
            icon = readPngWithin(payload, problem, metadataAllowance);
            if (!icon)
                return std::nullopt;
        } else if (payload.startsWith(QByteArrayView("\0\0\0\x0CjP  \r\n\x87\n", 12)) ||
                   payload.startsWith(QByteArrayView("\xFF\x4F\xFF\x51", 4))) {
            return refuse(problem, PictureProblems::jpeg2000());
        } else {
            icon = PictureFacts();
            icon->size = QSize(int(largestRawIcon), int(largestRawIcon));
            icon->decodedBytes = largestRawIcon * largestRawIcon * 4;
        }
        if (!costliest || cost(*icon) > cost(*costliest))
            costliest = icon;
        at += length;
    }
    if (!costliest)
        return refuse(problem, PictureProblems::damaged());
    costliest->format = "icns";
    costliest->heldBytes += bytes.size();
    return costliest;
}

std::optional<PictureFacts> readMng(QByteArrayView bytes, QString *problem)
{
    if (!bytes.startsWith("\x8AMNG\r\n\x1A\n") || !fits(bytes, 8, 8 + 28) || slice(bytes, 12, 4) != "MHDR")
        return refuse(problem, PictureProblems::damaged());
    const qint64 width = bigEndian32(bytes, 16);
    const qint64 height = bigEndian32(bytes, 20);
    if (!validSize(width, height))
        return refuse(problem, PictureProblems::damaged());
    if (hasTooManyPixels(width, height, problem))
        return std::nullopt;
    // Every picture of the animation may be kept as an object besides the canvas.
    qint64 pictureSamples = 0;
    qint64 pictureBytes = 0;
    qint64 at = 8;
    while (fits(bytes, at, 12)) {
        const qint64 length = bigEndian32(bytes, at);
        const QByteArrayView type = slice(bytes, at + 4, 4);
        if (!isDrawnMngChunk(type))
            return refuse(problem, PictureProblems::unsupportedAnimation());
        if (type == "IHDR") {
            const qint64 pictureWidth = bigEndian32(bytes, at + 8);
            const qint64 pictureHeight = bigEndian32(bytes, at + 12);
            // Each picture is kept whole: one larger than any picture read here is refused before
            // its size is counted.
            if (!validSize(pictureWidth, pictureHeight))
                return refuse(problem, PictureProblems::damaged());
            if (hasTooManyPixels(pictureWidth, pictureHeight, problem))
                return std::nullopt;
            const qint64 depth = byteAt(bytes, at + 16);
            const quint32 colourType = byteAt(bytes, at + 17);
            const qint64 channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
            pictureSamples += rowBytes(pictureWidth, pictureHeight, channels * depth);
            pictureBytes += pictureWidth * pictureHeight * (depth > 8 ? 8 : 4);
        }
        if (type == "MEND")
            break;
        at += 12 + length;
    }
    PictureFacts facts;
    facts.format = "mng";
    facts.size = QSize(int(width), int(height));
    const qint64 canvas = width * height;
    facts.decodedBytes = pictureSamples + canvas * 4;
    // The plugin's canvas and the library's, and every picture.
    facts.heldBytes = bytes.size() + canvas * 4 + pictureBytes;
    return facts;
}

} // namespace PictureHeaders
