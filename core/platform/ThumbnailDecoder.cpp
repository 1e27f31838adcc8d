#include "platform/ThumbnailDecoder.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ThumbnailDecoder {

namespace {

constexpr qint64 megabyte = 1024 * 1024;

int bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

// The bytes of the coefficient buffer that the JPEG decoder fills for the whole picture before it
// gives its first row: a progressive file, or one whose first scan leaves out a component, is
// decoded from every one of its 8 × 8 blocks at once, whatever the scale it is decoded at. Zero
// for a file decoded row by row; none when the headers up to the first scan cannot be read.
std::optional<qint64> jpegWholeImageBufferBytes(const QByteArray &bytes)
{
    if (bytes.size() < 4 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8)
        return std::nullopt;
    struct Component {
        int horizontal;
        int vertical;
    };
    QList<Component> components;
    qint64 width = 0;
    qint64 height = 0;
    bool progressive = false;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return std::nullopt;
        const int marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a segment
            at += 2;
            continue;
        }
        const int length = bigEndian16(bytes, at + 2);
        const qsizetype segment = at + 4;
        if (length < 2 || segment + length - 2 > bytes.size())
            return std::nullopt;
        // The frame headers: baseline, extended, progressive and lossless, Huffman or arithmetic.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                return std::nullopt;
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            height = bigEndian16(bytes, segment + 1);
            width = bigEndian16(bytes, segment + 3);
            const int count = quint8(bytes[segment + 5]);
            if (length < 8 + 3 * count)
                return std::nullopt;
            components.clear();
            for (int i = 0; i < count; ++i) {
                const int factors = quint8(bytes[segment + 6 + 3 * i + 1]);
                components.append({std::max(1, factors >> 4), std::max(1, factors & 0x0F)});
            }
        } else if (marker == 0xDA) { // the first scan
            if (components.isEmpty() || length < 3)
                return std::nullopt;
            const int inFirstScan = quint8(bytes[segment]);
            if (!progressive && inFirstScan >= components.size())
                return 0;
            int widest = 1;
            int tallest = 1;
            for (const Component &component : components) {
                widest = std::max(widest, component.horizontal);
                tallest = std::max(tallest, component.vertical);
            }
            // Each component's blocks, rounded up to whole units of its sampling, 64 coefficients
            // of two bytes each.
            qint64 total = 0;
            for (const Component &component : components) {
                const auto blocks = [](qint64 pixels, int factor, int largest) {
                    const qint64 inBlocks = (pixels * factor + 8 * largest - 1) / (8 * largest);
                    return (inBlocks + factor - 1) / factor * factor;
                };
                total += blocks(width, component.horizontal, widest) * blocks(height, component.vertical, tallest) * 128;
            }
            return total;
        }
        at = segment + length - 2;
    }
    return std::nullopt;
}

// The most pixels a JPEG may have: beyond the largest photographs cameras write (200 megapixels),
// and few enough that a small file claiming a larger picture does not keep the decoder busy for
// seconds (it is decoded as a grey picture when its data runs out).
constexpr qint64 maximumJpegPixels = qint64(1) << 28;

// Whether decoding `bytes` of `format` at a stored size of `stored` would hold more than the
// reader's allocation limit in one buffer. The decoded picture itself is checked by the reader
// when it allocates it, at the size the handler decodes at: a JPEG is decoded at a reduced scale
// (down to an eighth), so for a JPEG whose headers read well only the buffer of the whole picture
// that some files need counts here, besides its number of pixels. A picture of any other format
// is decoded at full size before it is scaled, and so is measured at full size.
bool isRefused(const QByteArray &bytes, const QByteArray &format, const QSize &stored)
{
    const qint64 pixels = qint64(stored.width()) * stored.height();
    const qint64 limit = QImageReader::allocationLimit() * megabyte;
    if (format == "jpeg") {
        if (pixels > maximumJpegPixels)
            return true;
        if (const std::optional<qint64> wholeImage = jpegWholeImageBufferBytes(bytes))
            return limit > 0 && *wholeImage > limit;
    }
    return limit > 0 && pixels * 4 > limit;
}

} // namespace

QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit)
{
    if (upright.isEmpty() || targetPixels.isEmpty())
        return upright;
    const double widthRatio = double(targetPixels.width()) / upright.width();
    const double heightRatio = double(targetPixels.height()) / upright.height();
    const double ratio = std::min(1.0, fit == Fit::fit ? std::min(widthRatio, heightRatio)
                                                       : std::max(widthRatio, heightRatio));
    return QSize(std::max(1, int(std::lround(upright.width() * ratio))),
                 std::max(1, int(std::lround(upright.height() * ratio))));
}

QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit)
{
    if (bytes.isEmpty())
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};

    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (isRefused(bytes, reader.format(), stored))
            return {};
        // The scaled size applies to the stored picture, before it is turned upright.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize wanted = scaledSize(upright, targetPixels, fit);
        if (wanted != upright)
            reader.setScaledSize(turned ? wanted.transposed() : wanted);
    }

    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // A reader that cannot tell the size first (or ignores the scaled size) still gives no more
    // than the target.
    const QSize wanted = scaledSize(picture.size(), targetPixels, fit);
    if (wanted != picture.size())
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace ThumbnailDecoder
