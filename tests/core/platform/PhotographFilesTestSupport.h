#pragma once

// Photograph files for the tests of the thumbnail decoder, made by the tests themselves: a small
// sound picture in every format the image plugins of this system offer, and the pieces the tests
// build hostile files from (PNG chunks, zlib and gzip streams, SVG documents). Streams of
// millions of repeated bytes are compressed a piece at a time, so that a file that inflates to
// gigabytes costs the test milliseconds and little memory.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace PhotographFiles {

// A Deflate stream, wrapped as zlib or gzip writes it, of `prefix`, `count` copies of `filler`
// and `suffix`. Runs of one byte are best compressed, and fastest, with Z_RLE.
inline QByteArray deflated(const QByteArray &prefix, const QByteArray &filler, qint64 count,
                           const QByteArray &suffix = {}, bool gzip = false, int strategy = Z_RLE)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, strategy == Z_RLE ? 9 : 1, Z_DEFLATED, gzip ? MAX_WBITS + 16 : MAX_WBITS,
                           9, strategy),
              Z_OK);
    QByteArray out;
    QByteArray buffer(1 << 16, '\0');
    // Repeats of the filler, a megabyte of them at a time.
    const QByteArray piece =
        filler.isEmpty() ? QByteArray() : filler.repeated(std::max<qint64>(1, (1 << 20) / filler.size()));
    const qint64 perPiece = filler.isEmpty() ? 1 : piece.size() / filler.size();
    const auto feed = [&](const QByteArray &data, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        stream.avail_in = uInt(data.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(prefix, Z_NO_FLUSH);
    for (qint64 left = filler.isEmpty() ? 0 : count; left > 0; left -= perPiece)
        feed(left >= perPiece ? piece : filler.repeated(left), Z_NO_FLUSH);
    feed(suffix, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A PNG chunk with its length and checksum.
inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray typed = type + data;
    return bigEndian32(quint32(data.size())) + typed +
           bigEndian32(
               quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

inline QByteArray pngHeaderChunk(quint32 width, quint32 height, int depth, int colourType)
{
    return pngChunk("IHDR", bigEndian32(width) + bigEndian32(height) + char(depth) + char(colourType) +
                                QByteArray(3, '\0'));
}

// A PNG of black pixels, `extra` chunks between its header and its data.
inline QByteArray png(quint32 width, quint32 height, int depth = 8, int colourType = 2,
                      const QByteArray &extra = {})
{
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const qint64 row = 1 + (qint64(width) * channels * depth + 7) / 8;
    return "\x89PNG\r\n\x1a\n" + pngHeaderChunk(width, height, depth, colourType) + extra +
           pngChunk("IDAT", deflated({}, QByteArray(1, '\0'), row * height)) + pngChunk("IEND", {});
}

// A picture whose left half is red and right half blue.
inline QImage halves(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return picture;
}

inline QByteArray written(const QImage &picture, const char *format, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    EXPECT_TRUE(writer.write(picture)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

inline QByteArray svgOpening(int width = 64, int height = 48)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) + "\">";
}

// An SVG document of `width` × `height` holding `body`.
inline QByteArray svg(const QByteArray &body, int width = 64, int height = 48)
{
    return svgOpening(width, height) + body + "</svg>";
}

// A GIF of 2 × 1 pixels, red and blue, its codes written by hand (LZW with 2-bit codes).
inline QByteArray gif(quint16 screenWidth = 2, quint16 screenHeight = 1, quint16 frameWidth = 2,
                      quint16 frameHeight = 1)
{
    return "GIF89a" + littleEndian16(screenWidth) + littleEndian16(screenHeight) +
           QByteArray("\x80\x00\x00\xFF\x00\x00\x00\x00\xFF", 9) + ',' + littleEndian16(0) +
           littleEndian16(0) + littleEndian16(frameWidth) + littleEndian16(frameHeight) +
           QByteArray("\x00\x02\x02\x44\x0A\x00;", 7);
}

// A TGA of the format's second version: an uncompressed true-colour header, the pixels (blue,
// green, red and alpha, bottom row first) and the footer.
inline QByteArray tga(quint16 width, quint16 height, const QByteArray &pixels)
{
    return QByteArray("\x00\x00\x02", 3) + QByteArray(9, '\0') + littleEndian16(width) +
           littleEndian16(height) + QByteArray("\x20\x08", 2) + pixels + QByteArray(8, '\0') +
           QByteArray("TRUEVISION-XFILE.\0", 18);
}

// An MNG animation of one frame of `width` × `height`, its picture the PNG given.
inline QByteArray mng(quint32 width, quint32 height, const QByteArray &picture, const QByteArray &before = {})
{
    return "\x8AMNG\r\n\x1A\n" +
           pngChunk("MHDR",
                    bigEndian32(width) + bigEndian32(height) + bigEndian32(1000) + QByteArray(16, '\0')) +
           before + picture.mid(8) + pngChunk("MEND", {});
}

// A small sound picture in `format`, written by its plugin where it writes one: a picture of
// 64 × 48 pixels whose left half is red and right half blue (or a smaller one for the formats
// whose files are made by hand here).
inline QByteArray soundPicture(const QByteArray &format)
{
    const QImage picture = halves(QSize(64, 48));
    if (format == "gif")
        return gif();
    if (format == "svg")
        return svg("<rect width=\"32\" height=\"48\" fill=\"red\"/><rect x=\"32\" width=\"32\" height=\"48\" "
                   "fill=\"blue\"/>");
    if (format == "svgz")
        return deflated(soundPicture("svg"), {}, 0, {}, true);
    if (format == "tga") {
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32).mirrored();
        return tga(64, 48, QByteArray(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes()));
    }
    if (format == "mng")
        return mng(64, 48, written(picture, "png"));
    return written(picture, format.constData());
}

} // namespace PhotographFiles
