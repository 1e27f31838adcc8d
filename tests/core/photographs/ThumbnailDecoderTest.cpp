#include <QBuffer>
#include <QImageReader>
#include <ostream>
#include <gtest/gtest.h>

#include "core/platform/PhotographFilesTestSupport.h"
#include "photographs/PictureInspection.h"
#include "photographs/ThumbnailDecoder.h"
#include "support/PictureTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using PictureTestSupport::Encoding;
using ThumbnailDecoder::Fit;

// A photograph as a camera or an editor writes it, at the largest sizes they write.
struct LargePhotograph {
    const char *name;
    QSize size;
    Encoding encoding;
    QImage::Format pixelFormat = QImage::Format_RGB32;
};

void PrintTo(const LargePhotograph &photograph, std::ostream *stream)
{
    *stream << photograph.name;
}

class LargePhotographTest : public testing::TestWithParam<LargePhotograph>
{
};

TEST_P(LargePhotographTest, IsDrawnAtTheSizeOfItsPreview)
{
    const LargePhotograph &photograph = GetParam();
    const QByteArray bytes =
        PictureTestSupport::encoded(PictureTestSupport::halves(photograph.size, photograph.pixelFormat), photograph.encoding);
    ASSERT_FALSE(bytes.isEmpty());
    // The image detail's preview on a screen of two device pixels a point.
    const QSize target(1040, 680);
    const QImage picture = ThumbnailDecoder::decode(bytes, target, Fit::fit);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), ThumbnailDecoder::scaledSize(photograph.size, target, Fit::fit));
    EXPECT_TRUE(PictureTestSupport::isRed(picture.pixelColor(picture.width() / 4, picture.height() / 2)));
    EXPECT_TRUE(PictureTestSupport::isBlue(picture.pixelColor(picture.width() * 3 / 4, picture.height() / 2)));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, LargePhotographTest,
    testing::Values(LargePhotograph{"ProgressiveJpegOf100Megapixels", QSize(11648, 8736), {.format = "jpeg", .progressive = true}},
                    LargePhotograph{"ProgressiveJpegOf48Megapixels", QSize(8000, 6000), {.format = "jpeg", .progressive = true}},
                    LargePhotograph{"WebPOf48Megapixels", QSize(8000, 6000), {.format = "webp"}},
                    LargePhotograph{"PngOf70Megapixels", QSize(10240, 6830), {.format = "png"}},
                    // Decoded at full size (a palette is not read row by row) and reduced in bands.
                    LargePhotograph{"PalettePngOf48Megapixels", QSize(8000, 6000), {.format = "png"}, QImage::Format_Indexed8},
                    LargePhotograph{"TiffOf70Megapixels", QSize(10240, 6830), {.format = "tiff", .compression = 1}}),
    [](const testing::TestParamInfo<LargePhotograph> &info) { return std::string(info.param.name); });

// A sound picture of every format the image plugins offer is drawn as its own plugin reads it:
// the inspection knows the format and lets the picture through to that plugin.
class SoundPictureTest : public testing::TestWithParam<QByteArray>
{
};

TEST_P(SoundPictureTest, IsDrawnAsItsPluginReadsIt)
{
    const QByteArray format = GetParam();
    ASSERT_TRUE(PictureInspection::knows(format)) << "a format whose decoding cost is not known";
    const QByteArray bytes = PhotographFiles::soundPicture(format);
    QString problem = u"left from before"_s;
    const QImage drawn =
        ThumbnailDecoder::decode(bytes, QSize(1000, 1000), ThumbnailDecoder::Fit::fit, &problem);
    ASSERT_FALSE(drawn.isNull()) << problem.toStdString();
    EXPECT_TRUE(problem.isEmpty());
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              read.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedFormat, SoundPictureTest,
                         testing::ValuesIn(QImageReader::supportedImageFormats()),
                         [](const testing::TestParamInfo<QByteArray> &info) {
                             return info.param.toStdString();
                         });

QString workRefusal(int millionPixels, int bits, const QString &kind)
{
    return u"The photograph is too large to draw: its %1 million pixels of %2-bit %3 would take longer to "
           u"decode "
           "than Velorine allows for one picture."_s.arg(millionPixels)
               .arg(bits)
               .arg(kind);
}

// A photograph decoded with a work budget of 16 MiB: drawn, or refused with `refusal`.
struct WorkBudgetCase {
    const char *name;
    QByteArray bytes;
    QString refusal;
};

void expectDecodedWithin16MiBOfWork(const QList<WorkBudgetCase> &cases)
{
    for (const WorkBudgetCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const QImage picture =
            ThumbnailDecoder::decode(c.bytes, QSize(100, 100), ThumbnailDecoder::Fit::fit, &problem,
                                     ThumbnailDecoder::defaultBudgetBytes, 16 * 1024 * 1024);
        EXPECT_EQ(picture.isNull(), !c.refusal.isEmpty());
        EXPECT_EQ(problem, c.refusal);
    }
}

TEST(ThumbnailDecoderTest, TheWorkOfADecodeCountsItsSamplesAndTheirBitDepth)
{
    // A work budget of 16 MiB, twice that for these files, which hold their pictures as their
    // coding does: a picture decoded at full size costs its samples at their depth and the picture
    // once more as it is reduced (at least 4 bytes a pixel); a PNG of 8-bit colour read row by row
    // costs its samples alone.
    using PhotographFiles::png;
    using PhotographFiles::written;
    const QImage colour = PhotographFiles::halves(QSize(1200, 1000));
    const QImage deepColour = colour.convertToFormat(QImage::Format_RGBX64);
    // A progressive JPEG, and the same with its last scan repeated a hundred times.
    const QByteArray progressive =
        PictureTestSupport::encoded(colour, {.format = "jpeg", .progressive = true});
    const qsizetype lastScan = progressive.lastIndexOf("\xFF\xDA");
    const qsizetype end = progressive.lastIndexOf("\xFF\xD9");
    QByteArray repeated = progressive;
    repeated.insert(end, progressive.mid(lastScan, end - lastScan).repeated(100));
    const qint64 scans = repeated.count("\xFF\xDA");
    expectDecodedWithin16MiBOfWork({
        {"8-bit colour PNG of 1.2 million pixels, 3.6 MB of samples", written(colour, "png"), {}},
        {"16-bit colour PNG of 2.2 million pixels, 13.2 MB and 17.6 MB", png(2200, 1000, 16, 2), {}},
        {"16-bit colour PNG of 2.4 million pixels, 14.4 MB and 19.2 MB", png(2400, 1000, 16, 2),
         workRefusal(2, 16, u"colour"_s)},
        {"16-bit grey PNG of 5 million pixels, 10 MB and 20 MB", png(5000, 1000, 16, 0), {}},
        {"16-bit grey PNG of 6 million pixels, 12 MB and 24 MB", png(6000, 1000, 16, 0),
         workRefusal(6, 16, u"grey"_s)},
        {"8-bit colour TIFF of 1.2 million pixels, 3.6 MB and 4.8 MB", written(colour, "tiff", 1), {}},
        {"16-bit colour TIFF of 1.2 million pixels, 7.2 MB and 9.6 MB", written(deepColour, "tiff", 1), {}},
        {"progressive JPEG of 1.2 million pixels", progressive, {}},
        {"the same JPEG with its last pass repeated a hundred times", repeated,
         u"The photograph is too large to draw: its picture is stored in %1 passes, which would take longer "
         u"to "
         "decode than Velorine allows for one picture."_s.arg(scans)},
    });
}

TEST(ThumbnailDecoderTest, AFileThatHoldsItsPictureMayDoTwiceTheWorkBudget)
{
    // A work budget of 16 MiB. A photograph's file that holds a byte for every 4096 units of its
    // work, which every coding a camera or an editor uses does even for a frame of black pixels
    // (Deflate makes at most 1,032 bytes of one), is drawn up to 32 MiB. A file that claims its
    // picture with fewer bytes than any coding needs, and an icon, which is never a photograph at
    // a camera's size, are held to 16 MiB.
    const auto noise = [](const QSize &size) {
        QImage picture(size, QImage::Format_RGBX64);
        quint64 seed = 1;
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<quint64 *>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                line[x] = (seed >> 16) | 0xFFFF000000000000ULL;
            }
        }
        return PhotographFiles::written(picture, "png");
    };
    QImage black(QSize(1200, 1000), QImage::Format_RGBX64);
    black.fill(Qt::black);
    const QByteArray blackPng = PhotographFiles::png(1200, 1000, 16, 2);
    // The same picture's header with the first kilobyte of its data: more than 4096 units a byte.
    const qsizetype data = blackPng.indexOf("IDAT") + 4;
    const QByteArray cut = blackPng.left(data + 1024);
    // An icon directory of one icon, the PNG of black pixels.
    using PhotographFiles::littleEndian16;
    using PhotographFiles::littleEndian32;
    const QByteArray icon = littleEndian16(0) + littleEndian16(1) + littleEndian16(1) + QByteArray(4, '\0') +
                            littleEndian16(1) + littleEndian16(32) + littleEndian32(quint32(blackPng.size())) +
                            littleEndian32(22) + blackPng;
    expectDecodedWithin16MiBOfWork({
        {"noise of 1.2 million pixels, 7.2 MB and 9.6 MB", noise(QSize(1200, 1000)), {}},
        {"black pixels of 1.2 million pixels, 7.2 MB and 9.6 MB", blackPng, {}},
        {"black pixels of 1.2 million pixels in an LZW-compressed TIFF", PhotographFiles::written(black, "tiff", 1),
         {}},
        {"noise of 2.4 million pixels, 14.4 MB and 19.2 MB", noise(QSize(2400, 1000)),
         workRefusal(2, 16, u"colour"_s)},
        {"black pixels of 1.2 million pixels cut to a kilobyte of their data", cut,
         workRefusal(1, 16, u"colour"_s)},
        {"black pixels of 1.2 million pixels in an icon", icon, workRefusal(1, 16, u"colour"_s)},
    });
}

TEST(ThumbnailDecoderTest, APngHoldsAtMost16MegabytesOfTextAndAThousandTextChunks)
{
    // Its plugin inflates every compressed text and profile, and keeps every text, before it
    // decodes a row.
    using PhotographFiles::deflated;
    using PhotographFiles::png;
    using PhotographFiles::pngChunk;
    const qint64 limit = 16 * 1024 * 1024;
    const auto compressed = [&](qint64 letters) {
        // Two chunks, the second holding the rest.
        const qint64 first = 8'000'000;
        return pngChunk("zTXt", QByteArray("a\0\0", 3) + deflated({}, "t", first)) +
               pngChunk("iTXt", QByteArray("b\0\1\0\0\0", 6) + deflated({}, "t", letters - first));
    };
    const QByteArray profile =
        pngChunk("iCCP", QByteArray("p\0\0", 3) + deflated({}, QByteArray(1, '\0'), limit + 1));
    const QString tooMuch =
        u"The photograph’s file holds more than 16 MB of text and colour profiles besides its "
        "picture, more than Velorine reads."_s;
    const struct {
        const char *name;
        QByteArray chunks;
        bool drawn;
    } cases[] = {
        {"compressed text of 16 MiB", compressed(limit), true},
        {"compressed text of 16 MiB and one letter", compressed(limit + 1), false},
        {"a compressed profile of 16 MiB and one byte", profile, false},
        {"a thousand text chunks", pngChunk("tEXt", QByteArray("k\0v", 3)).repeated(1000), true},
        {"a thousand and one text chunks", pngChunk("tEXt", QByteArray("k\0v", 3)).repeated(1001), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const QImage picture = ThumbnailDecoder::decode(png(64, 48, 8, 2, c.chunks), QSize(100, 100),
                                                        ThumbnailDecoder::Fit::fit, &problem);
        EXPECT_EQ(!picture.isNull(), c.drawn);
        EXPECT_EQ(problem, c.drawn ? QString() : tooMuch);
    }

    // The PNG pictures of an icon family share the bound: three of 6 MB of text each pass it.
    const QByteArray icon =
        png(64, 48, 8, 2, pngChunk("zTXt", QByteArray("a\0\0", 3) + deflated({}, "t", 6'000'000)));
    const auto family = [&](int icons) {
        const QByteArray entry = "ic10" + PhotographFiles::bigEndian32(quint32(icon.size() + 8)) + icon;
        return "icns" + PhotographFiles::bigEndian32(quint32(8 + entry.size() * icons)) +
               entry.repeated(icons);
    };
    QString problem;
    EXPECT_FALSE(
        ThumbnailDecoder::decode(family(2), QSize(100, 100), ThumbnailDecoder::Fit::fit, &problem).isNull())
        << problem.toStdString();
    EXPECT_TRUE(
        ThumbnailDecoder::decode(family(3), QSize(100, 100), ThumbnailDecoder::Fit::fit, &problem).isNull());
    EXPECT_EQ(problem, tooMuch);
}

TEST(ThumbnailDecoderTest, APictureItsPluginCannotDecodeIsRefusedInVelorinesWords)
{
    // Cut short after its header, a picture of each kind: the plugin's own message ("Unable to
    // read image data") is not shown.
    for (const char *format : {"png", "tiff", "webp", "gif"}) {
        SCOPED_TRACE(format);
        const QByteArray whole = PhotographFiles::soundPicture(format);
        QString problem;
        EXPECT_TRUE(ThumbnailDecoder::decode(whole.left(whole.size() / 3), QSize(100, 100),
                                             ThumbnailDecoder::Fit::fit, &problem)
                        .isNull());
        EXPECT_EQ(problem, u"The photograph could not be decoded: its file is damaged or cut short."_s);
    }
}

} // namespace
