/*
 * Checks that pictures decoded for thumbnails are scaled down to fit or fill a target and never
 * enlarged. It also checks that EXIF-oriented pictures are turned upright and that bytes which are
 * no picture, or which would pass the image reader's allocation limit, are refused. The cache is
 * checked to decode each key and size once, to remember failures and to evict the oldest entries
 * to stay within its byte budget. Pictures are built in memory with a red left half and a blue
 * right half, so colours at a quarter and three quarters of the width show the picture was neither
 * mirrored nor turned. Tests that change the global allocation limit restore it before asserting.
 */
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/ThumbnailCache.h"
#include "platform/ThumbnailDecoder.h"

namespace {

using ThumbnailDecoder::Fit;

// A picture whose left half is red and right half blue, encoded in the format, with an optional
// EXIF orientation.
QByteArray encoded(const QSize &size, const char *format,
                   QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone,
                   bool progressive = false)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The painter is a temporary destroyed at the end of the statement, so painting ends before
    // the picture is encoded.
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Records the orientation in the file's metadata only; the pixels stay as painted.
    writer.setTransformation(transformation);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

bool isRed(const QColor &colour)
{
    // Loose thresholds allow for the colour shifts of JPEG compression.
    return colour.red() > 200 && colour.blue() < 60;
}

TEST(ThumbnailDecoderTest, LargeJpegIsDecodedNoLargerThanTheTargetAndCachedAfterwards)
{
    const QByteArray jpeg = encoded(QSize(4000, 3000), "jpeg");
    ThumbnailCache cache;
    int loads = 0;
    // Counts requests for bytes, so a cached answer can be told from a new load.
    const auto load = [&] {
        ++loads;
        return std::optional<QByteArray>(jpeg);
    };
    const QSize target = QSize(58, 52) * 2;
    bool hadBytes = false;
    const QImage first = cache.thumbnail(QStringLiteral("image-1"), target, Fit::fit, load, &hadBytes);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(hadBytes);
    EXPECT_LE(first.width(), target.width());
    EXPECT_LE(first.height(), target.height());
    // 4000 × 3000 fitted into 116 × 104: width limits at 116 / 4000 = 0.029, and 3000 × 0.029 =
    // 87.
    EXPECT_EQ(first.size(), QSize(116, 87));

    const QImage second = cache.thumbnail(QStringLiteral("image-1"), target, Fit::fit, load);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(cache.decodeCount(), 1);
    // The same cache key shows the held image was returned rather than a new decode.
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
    ASSERT_TRUE(cache.cached(QStringLiteral("image-1"), target, Fit::fit).has_value());

    // Another size is another thumbnail; removing the key forgets both.
    cache.thumbnail(QStringLiteral("image-1"), QSize(40, 40), Fit::fit, load);
    EXPECT_EQ(loads, 2);
    cache.remove(QStringLiteral("image-1"));
    EXPECT_FALSE(cache.cached(QStringLiteral("image-1"), target, Fit::fit).has_value());
    EXPECT_FALSE(cache.cached(QStringLiteral("image-1"), QSize(40, 40), Fit::fit).has_value());
}

TEST(ThumbnailDecoderTest, ExifOrientationTurnsThePictureUpright)
{
    // Stored landscape with "rotate 90° clockwise": upright it is portrait, the red half on top.
    const QByteArray jpeg = encoded(QSize(400, 200), "jpeg", QImageIOHandler::TransformationRotate90);
    const QImage upright = ThumbnailDecoder::decode(jpeg, QSize(100, 100));
    ASSERT_FALSE(upright.isNull());
    // Upright the picture is 200 × 400, which fits into 100 × 100 as 50 × 100.
    EXPECT_EQ(upright.size(), QSize(50, 100));
    EXPECT_TRUE(isRed(upright.pixelColor(25, 10)));
    EXPECT_FALSE(isRed(upright.pixelColor(25, 90)));
}

TEST(ThumbnailDecoderTest, FitFillAndSmallPictures)
{
    const QByteArray png = encoded(QSize(400, 200), "png");
    EXPECT_EQ(ThumbnailDecoder::decode(png, QSize(100, 100), Fit::fit).size(), QSize(100, 50));
    // Fit scales by the smaller ratio, 100 / 400 = 0.25, giving 100 × 50. Fill scales by the
    // larger ratio, 100 / 200 = 0.5, giving 200 × 100, which covers the whole target.
    EXPECT_EQ(ThumbnailDecoder::decode(png, QSize(100, 100), Fit::fill).size(), QSize(200, 100));
    // Never scaled up.
    EXPECT_EQ(ThumbnailDecoder::decode(encoded(QSize(20, 10), "png"), QSize(200, 200)).size(), QSize(20, 10));
}

TEST(ThumbnailDecoderTest, BytesThatAreNotAPictureGiveANullImage)
{
    ThumbnailCache cache;
    // Empty bytes, plain text and a JPEG cut to its first 40 bytes all carry bytes but no picture.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a photograph at all"),
                                    encoded(QSize(64, 64), "jpeg").left(40)}) {
        bool hadBytes = false;
        EXPECT_TRUE(cache.thumbnail(std::optional<QByteArray>(bytes), QSize(50, 50), Fit::fit, &hadBytes).isNull());
        EXPECT_TRUE(hadBytes);
    }
    bool hadBytes = true;
    // Starting hadBytes at true shows it is set false when no bytes are given.
    EXPECT_TRUE(cache.thumbnail(std::optional<QByteArray>(), QSize(50, 50), Fit::fit, &hadBytes).isNull());
    EXPECT_FALSE(hadBytes);
    // A failed decode is remembered, not tried again.
    const qint64 decodes = cache.decodeCount();
    cache.thumbnail(std::optional<QByteArray>(QByteArray("not a photograph at all")), QSize(50, 50), Fit::fit);
    // The decode count does not move, so the failure for these bytes was held from the loop above.
    EXPECT_EQ(cache.decodeCount(), decodes);
}

TEST(ThumbnailDecoderTest, PictureBeyondTheAllocationLimitIsRefused)
{
    const QByteArray png = encoded(QSize(1200, 1000), "png");
    const int limit = QImageReader::allocationLimit();
    // 2 MB is far below the roughly 4.8 MB the 1200 × 1000 picture needs at four bytes a pixel.
    QImageReader::setAllocationLimit(2);
    const QImage refused = ThumbnailDecoder::decode(png, QSize(100, 100));
    // Restored before asserting, so the decode below runs under the original limit.
    QImageReader::setAllocationLimit(limit);
    EXPECT_TRUE(refused.isNull());
    EXPECT_FALSE(ThumbnailDecoder::decode(png, QSize(100, 100)).isNull());
}

TEST(ThumbnailDecoderTest, PhotographsOfHighResolutionCamerasDecodeAtTheDrawnSize)
{
    // 45 and 61 megapixels: at full size each passes the reader's default allocation limit.
    ASSERT_EQ(QImageReader::allocationLimit(), 128);
    for (const QSize &stored : {QSize(8192, 5464), QSize(9504, 6336)}) {
        SCOPED_TRACE(stored.width());
        const QByteArray jpeg = encoded(stored, "jpeg");
        for (const QSize &target : {QSize(96, 64), QSize(1040, 680)}) {
            const QImage picture = ThumbnailDecoder::decode(jpeg, target);
            ASSERT_FALSE(picture.isNull());
            // scaledSize gives the fitted size the decoder must reach despite the limit.
            EXPECT_EQ(picture.size(), ThumbnailDecoder::scaledSize(stored, target, Fit::fit));
            EXPECT_TRUE(isRed(picture.pixelColor(picture.width() / 4, picture.height() / 2)));
            EXPECT_FALSE(isRed(picture.pixelColor(picture.width() * 3 / 4, picture.height() / 2)));
        }
    }
}

TEST(ThumbnailDecoderTest, JpegIsRefusedOnlyWhenItsDecodeWouldPassTheLimitOrItHasMorePixelsThanACameraWrites)
{
    // 1200 × 1000 pixels: 4.6 MB at full size, 75 KB at an eighth; a progressive file also holds
    // the coefficients of every block, about 3.6 MB with its colour sampled at half size.
    const QSize stored(1200, 1000);
    const QByteArray baseline = encoded(stored, "jpeg");
    const QByteArray progressive = encoded(stored, "jpeg", QImageIOHandler::TransformationNone, true);
    // A small file whose frame header claims 56000 × 36000 pixels: within the limit at an eighth,
    // but far more than any camera writes; decoding its missing data would take seconds.
    QByteArray claimingMore = encoded(QSize(64, 64), "jpeg");
    const qsizetype frame = claimingMore.indexOf("\xFF\xC0");
    ASSERT_GE(frame, 0);
    // In a frame header the marker is followed by a two-byte length and a one-byte precision, so
    // the four bytes at offset 5 are the height and width.
    claimingMore.replace(frame + 5, 4, QByteArray("\x8C\xA0\xDA\xC0", 4));
    const int limit = QImageReader::allocationLimit();
    struct Case {
        const char *name;
        QByteArray bytes;
        int limitMegabytes;
        QSize target;
        bool decoded;
    };
    // Baseline drawn for 1000 × 1000 fits as 1000 × 833, about 3.3 MB at four bytes a pixel, which
    // is past the 2 MB limit.
    const Case cases[] = {
        {"baseline, an eighth within the limit", baseline, 2, QSize(100, 100), true},
        {"baseline, drawn too large for the limit", baseline, 2, QSize(1000, 1000), false},
        {"progressive, coefficients past the limit", progressive, 2, QSize(100, 100), false},
        {"progressive, coefficients within the limit", progressive, 5, QSize(100, 100), true},
        {"more pixels than a camera writes", claimingMore, limit, QSize(100, 100), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImageReader::setAllocationLimit(c.limitMegabytes);
        const QImage picture = ThumbnailDecoder::decode(c.bytes, c.target);
        QImageReader::setAllocationLimit(limit);
        EXPECT_EQ(!picture.isNull(), c.decoded);
        // Size is compared only when a decode was expected and happened; a null image has no size
        // to check.
        if (c.decoded && !picture.isNull()) {
            EXPECT_EQ(picture.size(), ThumbnailDecoder::scaledSize(stored, c.target, Fit::fit));
        }
    }
}

TEST(ThumbnailCacheTest, HeldPicturesStayWithinTheBudget)
{
    const qint64 budget = 200 * 1024;
    ThumbnailCache cache(budget);
    const QByteArray png = encoded(QSize(300, 300), "png");
    for (int i = 0; i < 40; ++i) {
        cache.thumbnail(QStringLiteral("image-%1").arg(i), QSize(100, 100), Fit::fit,
                        [&] { return std::optional<QByteArray>(png); });
        // The held cost must stay within the budget after every insertion, not just at the end.
        EXPECT_LE(cache.costBytes(), budget);
    }
    // The most recent is still there; the oldest went first.
    EXPECT_TRUE(cache.cached(QStringLiteral("image-39"), QSize(100, 100), Fit::fit).has_value());
    EXPECT_FALSE(cache.cached(QStringLiteral("image-0"), QSize(100, 100), Fit::fit).has_value());
}

} // namespace
