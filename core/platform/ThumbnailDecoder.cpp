#include "platform/ThumbnailDecoder.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QTransform>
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

// The most pixels a picture may have: beyond the largest photographs cameras write (200
// megapixels), and few enough that a small file claiming a larger picture does not keep the
// decoder busy for seconds (it is decoded as a grey picture when its data runs out).
constexpr qint64 maximumPixels = qint64(1) << 28;

// Whether a PNG file is interlaced (its header read directly; false when it cannot be read).
bool isInterlacedPng(const QByteArray &bytes)
{
    // The signature (8 bytes), the header's length and type (8), then width, height, bit depth,
    // colour type, compression and filter (12): the interlace method follows.
    return bytes.size() > 28 && bytes.mid(12, 4) == "IHDR" && bytes[28] != 0;
}

// The bytes a pixel takes in a picture of `format`; 4 when the reader cannot tell the format
// before decoding (a WebP is decoded as 32-bit colour).
qint64 bytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 4;
    return std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

// The largest reduced size a JPEG is decoded at that is no smaller than `wanted`: the decoder
// divides each side by 1, 2, 4 or 8, rounding up.
QSize jpegReducedSize(const QSize &stored, const QSize &wanted)
{
    for (const int divisor : {8, 4, 2}) {
        const QSize reduced((stored.width() + divisor - 1) / divisor, (stored.height() + divisor - 1) / divisor);
        if (reduced.width() >= wanted.width() && reduced.height() >= wanted.height())
            return reduced;
    }
    return stored;
}

// How a picture is read, and the memory reading it holds at its peak.
struct ReadingPlan {
    // The plugin decodes at the wanted size itself (a JPEG at a reduced scale, a PNG of 8-bit
    // colour row by row); otherwise the picture is decoded at full size and reduced here.
    bool pluginScales = false;
    qint64 peakBytes = 0;
};

ReadingPlan readingPlan(const QByteArray &bytes, const QByteArray &format, QImage::Format pixelFormat,
                        const QSize &stored, const QSize &wanted)
{
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (format == "jpeg") {
        // The coefficients of the whole picture that a progressive file needs (none for a file
        // decoded row by row, the full picture when the headers cannot be read), and the picture
        // at its reduced scale.
        const QSize reduced = jpegReducedSize(stored, wanted);
        const qint64 coefficients = jpegWholeImageBufferBytes(bytes).value_or(pixels * 4);
        return {true, coefficients + qint64(reduced.width()) * reduced.height() * 4};
    }
    const bool eightBitColour = pixelFormat == QImage::Format_RGB32 || pixelFormat == QImage::Format_ARGB32 ||
                                pixelFormat == QImage::Format_ARGB32_Premultiplied;
    if (format == "png" && eightBitColour && !isInterlacedPng(bytes)) {
        // A few rows of the stored picture and the picture at the wanted size.
        return {true, qint64(stored.width()) * 8 * 4 + qint64(wanted.width()) * wanted.height() * 4};
    }
    qint64 peak = pixels * bytesPerPixel(pixelFormat);
    // A TIFF plugin also holds one decoded strip or tile, which may be the whole picture's
    // samples (three of the four bytes of a 32-bit pixel).
    if (format == "tiff")
        peak += peak * 3 / 4;
    return {false, peak};
}

// Reduces a picture decoded at full size to `wanted` without a second full-size copy: bands of
// rows are converted to 32-bit colour and averaged down by a whole factor one at a time, and the
// result (a small picture) is then scaled smoothly to the exact size.
QImage reduced(const QImage &picture, const QSize &wanted)
{
    const int factor = std::min(picture.width() / wanted.width(), picture.height() / wanted.height());
    if (factor < 2)
        return picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage::Format working =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int width = (picture.width() + factor - 1) / factor;
    QImage smaller(width, (picture.height() + factor - 1) / factor, working);
    if (smaller.isNull())
        return {};
    smaller.fill(Qt::transparent);
    QPainter painter(&smaller);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // 64 rows of the smaller picture at a time.
    const int bandRows = 64 * factor;
    for (int top = 0; top < picture.height(); top += bandRows) {
        const int rows = std::min(bandRows, picture.height() - top);
        const QImage band = picture.copy(0, top, picture.width(), rows).convertToFormat(working);
        painter.drawImage(QPoint(0, top / factor),
                          band.scaled(width, (rows + factor - 1) / factor, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation));
    }
    painter.end();
    return smaller.size() == wanted ? smaller : smaller.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Sets the reader's allocation limit while a picture is read, and puts the one before back
// afterwards (pictures are decoded on the main thread only).
class AllocationLimitScope
{
public:
    explicit AllocationLimitScope(qint64 limitBytes) : m_before(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(int(std::clamp<qint64>((limitBytes + megabyte - 1) / megabyte, 1, 1 << 20)));
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(m_before); }
    AllocationLimitScope(const AllocationLimitScope &) = delete;
    AllocationLimitScope &operator=(const AllocationLimitScope &) = delete;

private:
    int m_before;
};

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + megabyte - 1) / megabyte);
}

QImage refuse(QString *problem, const QString &why)
{
    if (problem)
        *problem = why;
    return {};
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

QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit, QString *problem, qint64 budgetBytes)
{
    if (problem)
        problem->clear();
    if (bytes.isEmpty())
        return refuse(problem, QStringLiteral("The photograph’s file is empty."));
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The picture is turned upright here once it is small: the reader would turn it at full size.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return refuse(problem, QStringLiteral("The photograph’s file is not a picture Velorine can read."));

    // Everything is worked out on the stored picture, before it is turned upright.
    const QImageIOHandler::Transformations transformation = reader.transformation();
    const bool turned = transformation & QImageIOHandler::TransformationRotate90;
    const QSize target = turned ? targetPixels.transposed() : targetPixels;
    const QSize stored = reader.size();
    // The reader checks the picture it allocates against its allocation limit, counting at least
    // four bytes a pixel whatever the picture's format: the limit is the budget, or, for a
    // picture decoded at full size, that picture in 32-bit colour when that is more (a grey or
    // palette picture within the budget). A plugin that scales is held to the budget, should it
    // allocate the full picture after all.
    qint64 readerLimit = budgetBytes;
    if (stored.isValid()) {
        const qint64 pixels = qint64(stored.width()) * stored.height();
        if (pixels > maximumPixels)
            return refuse(problem, QStringLiteral("The photograph has %1 million pixels, more than any camera "
                                                  "writes, so it is not drawn.")
                                       .arg(pixels / 1000000));
        const QSize wanted = scaledSize(stored, target, fit);
        const ReadingPlan plan = readingPlan(bytes, reader.format(), reader.imageFormat(), stored, wanted);
        if (plan.peakBytes > budgetBytes)
            return refuse(problem, QStringLiteral("The photograph is too large to draw: decoding it would take "
                                                  "about %1 MB of memory, more than the %2 MB allowed for one "
                                                  "picture.")
                                       .arg(megabytes(plan.peakBytes), megabytes(budgetBytes)));
        if (plan.pluginScales && wanted != stored)
            reader.setScaledSize(wanted);
        if (!plan.pluginScales)
            readerLimit = std::max(readerLimit, pixels * 4);
    }

    const AllocationLimitScope limit(readerLimit);
    QImage picture = reader.read();
    if (picture.isNull())
        return refuse(problem, QStringLiteral("The photograph could not be decoded (%1).").arg(reader.errorString()));
    // A reader that cannot tell the size first, or a picture decoded at full size, is reduced to
    // no more than the target here.
    const QSize wanted = scaledSize(picture.size(), target, fit);
    if (wanted != picture.size())
        picture = reduced(picture, wanted);
    if (picture.isNull())
        return refuse(problem, QStringLiteral("There is not enough memory to draw the photograph."));
    // Upright as its orientation says: mirrored, flipped, then turned a quarter clockwise.
    if (transformation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip))
        picture = picture.mirrored(transformation & QImageIOHandler::TransformationMirror,
                                   transformation & QImageIOHandler::TransformationFlip);
    if (turned)
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

} // namespace ThumbnailDecoder
