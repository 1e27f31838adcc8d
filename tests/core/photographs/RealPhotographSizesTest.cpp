// Photographs at the sizes real cameras write, in every format the image plugins of this system
// offer, each made here as its writer makes it (with a photograph's texture, so that it costs its
// decoder what a photograph does, and as dark as a night sky, so that its file is small for its
// picture) and drawn as the image detail draws it: read from the store and
// drawn by the thumbnail cache's decoder process, under an address-space limit of 1 GiB and a
// CPU-time limit of 10 seconds. None may
// be refused: Velorine's own checks refuse only what no camera writes, and the limits contain the
// rest.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <ostream>

#include "core/platform/PhotographFilesTestSupport.h"
#include "models/ImageModel.h"
#include "photographs/PictureInspection.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoder.h"
#include "platform/TextServices.h"
#include "store/ModelContainer.h"

namespace RealPhotographSizesTests {

using namespace Qt::Literals::StringLiterals;
using namespace PhotographFiles;

// The sizes of the sensors the formats are written at.
const QSize megapixels24(6000, 4000);
const QSize megapixels45(8192, 5464);
const QSize megapixels50(8688, 5792);
const QSize megapixels61(9504, 6336);

// A picture of `size` as a photograph looks to its encoder: gradients of every channel with a
// little noise in each pixel, in the pixel format given.
QImage photographic(const QSize &size, QImage::Format pixelFormat = QImage::Format_RGB32)
{
    QImage picture(size, QImage::Format_RGB32);
    const int width = size.width();
    const int height = size.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        quint32 seed = quint32(y) * 2654435761u;
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            line[x] = qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255,
                           ((x + y) * 127 / (width + height) + noise) & 255);
        }
    }
    return pixelFormat == QImage::Format_RGB32 ? picture : picture.convertToFormat(pixelFormat);
}

// A frame of a night sky or a studio black as a camera writes it: black, but for a thousand faint
// stars, in the pixel format given. Its encoder compresses it to a fraction of what a photograph
// with texture takes (a 45-megapixel TIFF of 16-bit colour to about 2 MB).
QImage nightSky(const QSize &size, QImage::Format pixelFormat)
{
    QImage picture(size, QImage::Format_RGBX64);
    picture.fill(Qt::black);
    quint32 seed = 1;
    for (int star = 0; star < 1000; ++star) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int((seed >> 8) % quint32(size.width()));
        seed = seed * 1664525u + 1013904223u;
        const int y = int((seed >> 8) % quint32(size.height()));
        picture.setPixelColor(x, y, QColor::fromRgba64(QRgba64::fromRgba64(1800, 1900, 2100, 65535)));
    }
    return picture.format() == pixelFormat ? picture : picture.convertToFormat(pixelFormat);
}

QByteArray writtenBy(const QImage &picture, const char *format, int quality = -1, int compression = -1,
                     bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// A GIF of `size` whose 256 colours are grey levels, its codes written by hand: every pixel a code
// of 9 bits, the code table cleared before it grows past them (as a writer without compression
// does).
QByteArray gifOf(const QSize &size)
{
    QByteArray bytes = "GIF89a" + littleEndian16(quint16(size.width())) + littleEndian16(quint16(size.height())) +
                       QByteArray("\xF7\x00\x00", 3);
    for (int level = 0; level < 256; ++level)
        bytes += QByteArray(3, char(level));
    bytes += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(quint16(size.width())) +
             littleEndian16(quint16(size.height())) + '\0' + char(8);
    QByteArray codes;
    codes.reserve(qsizetype(qint64(size.width()) * size.height() * 9 / 8 + 1024));
    quint32 bits = 0;
    int held = 0;
    const auto put = [&](quint32 code) {
        bits |= code << held;
        held += 9;
        while (held >= 8) {
            codes += char(bits & 0xFF);
            bits >>= 8;
            held -= 8;
        }
    };
    const quint32 clear = 256;
    int sinceClear = 254;
    quint32 seed = 1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (sinceClear == 254) {
                put(clear);
                sinceClear = 0;
            }
            seed = seed * 1664525u + 1013904223u;
            put(quint32(x * 255 / size.width() + (seed >> 29)) & 0xFF);
            ++sinceClear;
        }
    }
    put(257);
    if (held > 0)
        codes += char(bits & 0xFF);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes += char(block.size()) + block;
    }
    return bytes + QByteArray("\x00;", 2);
}

// A TGA of the format's second version in 24-bit colour, bottom row first.
QByteArray tgaOf(const QImage &picture)
{
    const QImage rows = picture.convertToFormat(QImage::Format_BGR888).mirrored();
    QByteArray pixels;
    pixels.reserve(qsizetype(qint64(rows.width()) * rows.height() * 3));
    for (int y = 0; y < rows.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rows.constScanLine(y)), rows.width() * 3);
    return QByteArray("\x00\x00\x02", 3) + QByteArray(9, '\0') + littleEndian16(quint16(rows.width())) +
           littleEndian16(quint16(rows.height())) + QByteArray("\x18\x00", 2) + pixels + QByteArray(8, '\0') +
           QByteArray("TRUEVISION-XFILE.\0", 18);
}

QByteArray curOf(const QImage &picture)
{
    // Written as an icon; a cursor differs in its type alone.
    QByteArray bytes = writtenBy(picture, "ico");
    bytes[2] = 2;
    return bytes;
}

// A drawing the size of a sensor, drawn at the detail's size.
QByteArray drawingOf(const QSize &size)
{
    QByteArray body;
    for (int band = 0; band < 100; ++band)
        body += "<rect x=\"" + QByteArray::number(band * size.width() / 100) + "\" width=\"" +
                QByteArray::number(size.width() / 100 + 1) + "\" height=\"" + QByteArray::number(size.height()) +
                "\" fill=\"#" + QByteArray::number(0x100000 + band * 0x0A0A0A, 16).right(6) + "\"/>";
    return svg(body, size.width(), size.height());
}

struct RealPhotograph {
    const char *name;
    // The offered formats the photograph stands for (a format and its other names).
    QList<QByteArray> formats;
    QSize size;
    std::function<QByteArray()> make;
};

void PrintTo(const RealPhotograph &photograph, std::ostream *stream)
{
    *stream << photograph.name;
}

const QList<RealPhotograph> &realPhotographs()
{
    static const QList<RealPhotograph> photographs = {
        {"Jpeg24Megapixels", {"jpeg", "jpg"}, megapixels24,
         [] { return writtenBy(photographic(megapixels24), "jpeg", 92); }},
        {"Jpeg45Megapixels", {"jpeg", "jpg"}, megapixels45,
         [] { return writtenBy(photographic(megapixels45), "jpeg", 92); }},
        {"Jpeg61Megapixels", {"jpeg", "jpg"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61), "jpeg", 92); }},
        {"ProgressiveJpeg24Megapixels", {"jpeg", "jpg"}, megapixels24,
         [] { return writtenBy(photographic(megapixels24), "jpeg", 92, -1, true); }},
        {"ProgressiveJpeg45Megapixels", {"jpeg", "jpg"}, megapixels45,
         [] { return writtenBy(photographic(megapixels45), "jpeg", 92, -1, true); }},
        {"ProgressiveJpeg61Megapixels", {"jpeg", "jpg"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61), "jpeg", 92, -1, true); }},
        // As raw converters export them, LZW-compressed (uncompressed, 16-bit colour at 45
        // megapixels is larger than a photograph Velorine stores).
        {"Tiff24MegapixelsOf8BitColour", {"tiff", "tif"}, megapixels24,
         [] { return writtenBy(photographic(megapixels24), "tiff", -1, 1); }},
        {"Tiff45MegapixelsOf8BitColour", {"tiff", "tif"}, megapixels45,
         [] { return writtenBy(photographic(megapixels45), "tiff", -1, 1); }},
        {"Tiff24MegapixelsOf16BitColour", {"tiff", "tif"}, megapixels24,
         [] { return writtenBy(photographic(megapixels24, QImage::Format_RGBX64), "tiff", -1, 1); }},
        {"Tiff45MegapixelsOf16BitColour", {"tiff", "tif"}, megapixels45,
         [] { return writtenBy(photographic(megapixels45, QImage::Format_RGBX64), "tiff", -1, 1); }},
        // Frames that compress well: the allowance of work a photograph's file takes is not
        // halved for them.
        {"DarkTiff45MegapixelsOf16BitColour", {"tiff", "tif"}, megapixels45,
         [] { return writtenBy(nightSky(megapixels45, QImage::Format_RGBX64), "tiff", -1, 1); }},
        {"DarkPng61MegapixelsOf16BitColour", {"png"}, megapixels61,
         [] { return writtenBy(nightSky(megapixels61, QImage::Format_RGBX64), "png"); }},
        {"DarkJpeg61Megapixels", {"jpeg", "jpg"}, megapixels61,
         [] { return writtenBy(nightSky(megapixels61, QImage::Format_RGB32), "jpeg", 92); }},
        {"DarkProgressiveJpeg61Megapixels", {"jpeg", "jpg"}, megapixels61,
         [] { return writtenBy(nightSky(megapixels61, QImage::Format_RGB32), "jpeg", 92, -1, true); }},
        {"Tiff45MegapixelsOf16BitGrey", {"tiff", "tif"}, megapixels45,
         [] { return writtenBy(photographic(megapixels45, QImage::Format_Grayscale16), "tiff", -1, 1); }},
        {"Png50Megapixels", {"png"}, megapixels50, [] { return writtenBy(photographic(megapixels50), "png"); }},
        {"WebP24Megapixels", {"webp"}, megapixels24,
         [] { return writtenBy(photographic(megapixels24), "webp", 90); }},
        {"Bmp61Megapixels", {"bmp"}, megapixels61, [] { return writtenBy(photographic(megapixels61), "bmp"); }},
        {"Gif61Megapixels", {"gif"}, megapixels61, [] { return gifOf(megapixels61); }},
        {"Ico256", {"ico"}, QSize(256, 256), [] { return writtenBy(photographic(QSize(256, 256)), "ico"); }},
        {"Cur256", {"cur"}, QSize(256, 256), [] { return curOf(photographic(QSize(256, 256))); }},
        {"Icns1024", {"icns"}, QSize(1024, 1024),
         [] { return writtenBy(photographic(QSize(1024, 1024)), "icns"); }},
        // The animation's library draws a picture of 61 megapixels in more than 10 seconds of a
        // core; no camera writes one.
        {"Mng24Megapixels", {"mng"}, megapixels24,
         [] { return mng(quint32(megapixels24.width()), quint32(megapixels24.height()),
                         writtenBy(photographic(megapixels24), "png")); }},
        {"Pbm61Megapixels", {"pbm"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61, QImage::Format_Mono), "pbm"); }},
        {"Pgm61Megapixels", {"pgm"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61, QImage::Format_Grayscale8), "pgm"); }},
        {"Ppm61Megapixels", {"ppm"}, megapixels61, [] { return writtenBy(photographic(megapixels61), "ppm"); }},
        {"Svg61Megapixels", {"svg"}, megapixels61, [] { return drawingOf(megapixels61); }},
        {"Svgz61Megapixels", {"svgz"}, megapixels61,
         [] { return deflated(drawingOf(megapixels61), {}, 0, {}, true); }},
        // Its plugin reads a picture of 61 megapixels a pixel at a time in more than 10 seconds of
        // a core; no camera writes one.
        {"Tga24Megapixels", {"tga"}, megapixels24, [] { return tgaOf(photographic(megapixels24)); }},
        {"Wbmp61Megapixels", {"wbmp"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61, QImage::Format_Mono), "wbmp"); }},
        {"Xbm61Megapixels", {"xbm"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61, QImage::Format_Mono), "xbm"); }},
        {"Xpm61MegapixelsOf256Colours", {"xpm"}, megapixels61,
         [] { return writtenBy(photographic(megapixels61, QImage::Format_Indexed8), "xpm"); }},
    };
    return photographs;
}

TEST(RealPhotographSizesTest, EveryOfferedFormatHasAPhotographAtARealSize)
{
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const bool listed = std::any_of(realPhotographs().begin(), realPhotographs().end(),
                                        [&](const RealPhotograph &each) { return each.formats.contains(format); });
        EXPECT_TRUE(listed) << format.toStdString();
    }
}

class RealPhotographSizes : public testing::TestWithParam<RealPhotograph>
{
protected:
    // Stores the photograph as the only image's in a new store, draws it through the thumbnail cache
    // and its decoder process, and returns what came.
    QString drawThroughTheDecoder(const QByteArray &photograph)
    {
        EXPECT_TRUE(m_folder.isValid());
        const QString store = m_folder.filePath(u"store/VelorineV2.store"_s);
        {
            StoreError error(StoreError::Kind::other, {});
            auto container = ModelContainer::open(store, &error);
            EXPECT_TRUE(container) << error.description().toStdString();
            if (!container)
                return {};
            ImageModel::Fields fields;
            fields.id = TextServices::newUUIDString();
            fields.title = u"Dawn over the Estuary"_s;
            fields.dateAdded = QDateTime::currentDateTimeUtc();
            const std::shared_ptr<ImageModel> image = ImageModel::create(fields);
            container->mainContext().insert(image);
            image->setThumbnailData(photograph);
            EXPECT_FALSE(container->mainContext().save());
        }
        StoreError error(StoreError::Kind::other, {});
        auto container = ModelContainer::open(store, &error);
        EXPECT_TRUE(container) << error.description().toStdString();
        if (!container)
            return {};
        ModelContext &context = container->mainContext();
        ImageModel *image = context.fetchImages().first();
        const QString key = ThumbnailCache::storedPhotographKey(image->id());
        const QSize detail(1040, 680);
        const ThumbnailCache::Thumbnail asked =
            m_cache.thumbnail(key, detail, ThumbnailDecoder::Fit::fit, [&]() -> std::optional<QByteArray> {
                std::optional<StoreError> readError;
                return context.readThumbnail(image, readError);
            });
        EXPECT_TRUE(asked.pending);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_cache.cached(key, detail, ThumbnailDecoder::Fit::fit).has_value(); },
                                    5 * 60 * 1000));
        // Within its limits: the decoder that drew it runs on (one that passed a limit has ended).
        EXPECT_NE(m_cache.decoder().processId(), 0) << "the decoder ended: it passed a limit or crashed";
        const ThumbnailCache::Thumbnail thumbnail =
            m_cache.cached(key, detail, ThumbnailDecoder::Fit::fit).value_or(ThumbnailCache::Thumbnail{});
        if (thumbnail.picture.isNull())
            return u"refused "_s + thumbnail.problem;
        return u"drawn %1 %2"_s.arg(thumbnail.picture.width()).arg(thumbnail.picture.height());
    }

private:
    QTemporaryDir m_folder;
    // The decoder's limits of memory and CPU time are what these photographs are checked against;
    // the clock's deadline, which stops a decoder that waits or is starved, is set far enough out
    // that a machine busy with other tests does not reach it first.
    ThumbnailCache m_cache{ThumbnailCache::defaultBudgetBytes, {}, std::chrono::minutes(5)};
};

TEST_P(RealPhotographSizes, IsDrawnWithinTheDecodersLimits)
{
    const RealPhotograph &photograph = GetParam();
    const QByteArray bytes = photograph.make();
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_LE(bytes.size(), ImageModel::maximumPhotographBytes) << "larger than a photograph Velorine stores";
    // Velorine's own reading of its headers knows it for what it is.
    QString problem;
    const std::optional<PictureFacts> facts = PictureInspection::inspect(bytes, &problem);
    ASSERT_TRUE(facts) << problem.toStdString();
    if (facts->format != "svg") {
        EXPECT_EQ(facts->size, photograph.size);
    }
    const QSize drawn = ThumbnailDecoder::scaledSize(photograph.size, QSize(1040, 680), ThumbnailDecoder::Fit::fit);
    EXPECT_EQ(drawThroughTheDecoder(bytes), u"drawn %1 %2"_s.arg(drawn.width()).arg(drawn.height()));
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedFormat, RealPhotographSizes, testing::ValuesIn(realPhotographs()),
                         [](const testing::TestParamInfo<RealPhotograph> &info) {
                             return std::string(info.param.name);
                         });

} // namespace RealPhotographSizesTests
