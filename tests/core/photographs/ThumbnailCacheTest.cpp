#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "photographs/PictureProblems.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "photographs/ThumbnailDecoder.h"
#include "support/PictureTestSupport.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using ThumbnailDecoder::Fit;

// A picture whose left half is red and right half blue, encoded in the format, with an optional
// EXIF orientation.
QByteArray encoded(const QSize &size, const char *format,
                   QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone,
                   bool progressive = false)
{
    return PictureTestSupport::encoded(PictureTestSupport::halves(size),
                                       {.format = format, .progressive = progressive, .transformation = transformation});
}

using PictureTestSupport::isRed;

// The thumbnail as the cache gives it once its decoder process has drawn it.
ThumbnailCache::Thumbnail drawn(ThumbnailCache &cache, const QString &key, const QSize &size, Fit fit,
                                const std::function<std::optional<QByteArray>()> &load)
{
    const ThumbnailCache::Thumbnail asked = cache.thumbnail(key, size, fit, load);
    if (!asked.pending)
        return asked;
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.cached(key, size, fit).has_value(); }, 60000));
    return cache.cached(key, size, fit).value_or(ThumbnailCache::Thumbnail{});
}

ThumbnailCache::Thumbnail drawn(ThumbnailCache &cache, const std::optional<QByteArray> &bytes, const QSize &size,
                                Fit fit)
{
    if (!bytes)
        return cache.thumbnail(bytes, size, fit);
    return drawn(cache, ThumbnailCache::bytesKey(*bytes), size, fit, [&] { return bytes; });
}

TEST(ThumbnailDecoderTest, LargeJpegIsDecodedNoLargerThanTheTargetAndCachedAfterwards)
{
    const QByteArray jpeg = encoded(QSize(4000, 3000), "jpeg");
    ThumbnailCache cache;
    int loads = 0;
    const auto load = [&] {
        ++loads;
        return std::optional<QByteArray>(jpeg);
    };
    const QSize target = QSize(58, 52) * 2;
    // Asked for, it is pending until the decoder has drawn it; asked again meanwhile, it is not
    // read or sent again.
    EXPECT_TRUE(cache.thumbnail(QStringLiteral("image-1"), target, Fit::fit, load).pending);
    EXPECT_TRUE(cache.thumbnail(QStringLiteral("image-1"), target, Fit::fit, load).pending);
    const ThumbnailCache::Thumbnail first = drawn(cache, QStringLiteral("image-1"), target, Fit::fit, load);
    ASSERT_FALSE(first.picture.isNull());
    EXPECT_TRUE(first.hadBytes);
    EXPECT_FALSE(first.pending);
    EXPECT_EQ(first.picture.size(), QSize(116, 87));
    EXPECT_TRUE(isRed(first.picture.pixelColor(10, 40)));

    const ThumbnailCache::Thumbnail second = cache.thumbnail(QStringLiteral("image-1"), target, Fit::fit, load);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(cache.decodeCount(), 1);
    EXPECT_EQ(second.picture, first.picture);
    ASSERT_TRUE(cache.cached(QStringLiteral("image-1"), target, Fit::fit).has_value());

    // Another size is another thumbnail; removing the key forgets both.
    drawn(cache, QStringLiteral("image-1"), QSize(40, 40), Fit::fit, load);
    EXPECT_EQ(loads, 2);
    cache.remove(QStringLiteral("image-1"));
    EXPECT_FALSE(cache.cached(QStringLiteral("image-1"), target, Fit::fit).has_value());
    EXPECT_FALSE(cache.cached(QStringLiteral("image-1"), QSize(40, 40), Fit::fit).has_value());
}

TEST(ThumbnailDecoderTest, ExifOrientationTurnsThePictureUpright)
{
    // Stored landscape, 400 × 200, the left half red; drawn into 100 × 60. A JPEG is decoded at a
    // reduced scale by its plugin, a TIFF at full size and reduced here: both are turned upright
    // after they are made small, and the target applies to the upright picture.
    using T = QImageIOHandler::Transformation;
    const struct {
        T transformation;
        QSize upright;
        QPoint red;
        QPoint notRed;
    } cases[] = {
        {T::TransformationNone, QSize(100, 50), QPoint(10, 25), QPoint(90, 25)},
        {T::TransformationRotate90, QSize(30, 60), QPoint(15, 5), QPoint(15, 55)},
        {T::TransformationRotate270, QSize(30, 60), QPoint(15, 55), QPoint(15, 5)},
        {T::TransformationRotate180, QSize(100, 50), QPoint(90, 25), QPoint(10, 25)},
        {T::TransformationMirror, QSize(100, 50), QPoint(90, 25), QPoint(10, 25)},
        {T::TransformationFlip, QSize(100, 50), QPoint(10, 25), QPoint(90, 25)},
    };
    for (const char *format : {"jpeg", "tiff"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(int(c.transformation)));
            const QByteArray bytes = encoded(QSize(400, 200), format, c.transformation);
            const QImage upright = ThumbnailDecoder::decode(bytes, QSize(100, 60));
            ASSERT_FALSE(upright.isNull());
            EXPECT_EQ(upright.size(), c.upright);
            EXPECT_TRUE(isRed(upright.pixelColor(c.red)));
            EXPECT_FALSE(isRed(upright.pixelColor(c.notRed)));
        }
    }
}

TEST(ThumbnailDecoderTest, FitFillAndSmallPictures)
{
    const QByteArray png = encoded(QSize(400, 200), "png");
    EXPECT_EQ(ThumbnailDecoder::decode(png, QSize(100, 100), Fit::fit).size(), QSize(100, 50));
    EXPECT_EQ(ThumbnailDecoder::decode(png, QSize(100, 100), Fit::fill).size(), QSize(200, 100));
    // Never scaled up.
    EXPECT_EQ(ThumbnailDecoder::decode(encoded(QSize(20, 10), "png"), QSize(200, 200)).size(), QSize(20, 10));
}

TEST(ThumbnailDecoderTest, BytesThatAreNotAPictureGiveANullImage)
{
    ThumbnailCache cache;
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a photograph at all"),
                                    encoded(QSize(64, 64), "jpeg").left(40)}) {
        const ThumbnailCache::Thumbnail thumbnail = drawn(cache, bytes, QSize(50, 50), Fit::fit);
        EXPECT_TRUE(thumbnail.picture.isNull());
        EXPECT_TRUE(thumbnail.hadBytes);
    }
    const ThumbnailCache::Thumbnail none = cache.thumbnail(std::optional<QByteArray>(), QSize(50, 50), Fit::fit);
    EXPECT_TRUE(none.picture.isNull());
    EXPECT_FALSE(none.hadBytes);
    EXPECT_FALSE(none.pending);
    // A failed decode is remembered, not tried again.
    const qint64 decodes = cache.decodeCount();
    EXPECT_FALSE(cache.thumbnail(std::optional<QByteArray>(QByteArray("not a photograph at all")), QSize(50, 50),
                                 Fit::fit)
                     .pending);
    EXPECT_EQ(cache.decodeCount(), decodes);
}

TEST(ThumbnailDecoderTest, PictureWhoseDecodeWouldPassTheBudgetIsRefusedWithTheReason)
{
    // 1200 × 1000 pixels, 4.8 MB at full size in 32-bit colour. A PNG of 8-bit colour is read row
    // by row into the small picture; a grey PNG, a WebP and a TIFF are decoded at full size first
    // (a TIFF with its strip besides, here the whole picture's samples).
    const QSize stored(1200, 1000);
    const QImage colour = PictureTestSupport::halves(stored);
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 budgetMegabytes;
        bool decoded;
    };
    const Case cases[] = {
        {"8-bit colour PNG, read row by row", PictureTestSupport::encoded(colour, {.format = "png"}), 1, true},
        {"grey PNG past the budget", PictureTestSupport::encoded(colour.convertToFormat(QImage::Format_Grayscale8), {.format = "png"}), 1, false},
        {"grey PNG within the budget", PictureTestSupport::encoded(colour.convertToFormat(QImage::Format_Grayscale8), {.format = "png"}), 2, true},
        {"WebP past the budget", PictureTestSupport::encoded(colour, {.format = "webp"}), 4, false},
        {"WebP within the budget", PictureTestSupport::encoded(colour, {.format = "webp"}), 5, true},
        {"TIFF and its strip past the budget", PictureTestSupport::encoded(colour, {.format = "tiff"}), 6, false},
        {"TIFF and its strip within the budget", PictureTestSupport::encoded(colour, {.format = "tiff"}), 9, true},
    };
    const int readerLimit = QImageReader::allocationLimit();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem = u"left from before"_s;
        const QImage picture =
            ThumbnailDecoder::decode(c.bytes, QSize(100, 100), Fit::fit, &problem, c.budgetMegabytes * 1024 * 1024);
        EXPECT_EQ(!picture.isNull(), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(picture.size(), ThumbnailDecoder::scaledSize(stored, QSize(100, 100), Fit::fit));
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.startsWith(u"The photograph is too large to draw"_s)) << problem.toStdString();
            EXPECT_TRUE(problem.contains(u"the %1 MB allowed"_s.arg(c.budgetMegabytes))) << problem.toStdString();
        }
        // The reader's own limit is as it was.
        EXPECT_EQ(QImageReader::allocationLimit(), readerLimit);
    }
}

TEST(ThumbnailDecoderTest, EveryFailureSaysWhy)
{
    // A JPEG whose frame header claims 56000 × 36000 pixels.
    QByteArray claimingMore = encoded(QSize(64, 64), "jpeg");
    const qsizetype frame = claimingMore.indexOf("\xFF\xC0");
    ASSERT_GE(frame, 0);
    claimingMore.replace(frame + 5, 4, QByteArray("\x8C\xA0\xDA\xC0", 4));
    const struct {
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {QByteArray(), u"The photograph’s file is empty."_s},
        {QByteArray("not a photograph at all"), u"The photograph’s file is not a picture Velorine can read."_s},
        {encoded(QSize(64, 64), "png").left(60), u"The photograph could not be decoded"_s},
        {claimingMore, u"The photograph has 2016 million pixels, more than any camera writes"_s},
    };
    ThumbnailCache cache;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QString problem;
        EXPECT_TRUE(ThumbnailDecoder::decode(c.bytes, QSize(50, 50), Fit::fit, &problem).isNull());
        EXPECT_TRUE(problem.startsWith(c.reason)) << problem.toStdString();
        // The decoder process gives the same reason, which the cache keeps with the failed decode
        // and gives again without decoding.
        const qint64 decodes = cache.decodeCount();
        for (int time = 0; time < 2; ++time) {
            const ThumbnailCache::Thumbnail thumbnail = drawn(cache, c.bytes, QSize(50, 50), Fit::fit);
            EXPECT_TRUE(thumbnail.picture.isNull());
            EXPECT_EQ(thumbnail.problem, problem);
        }
        EXPECT_EQ(cache.decodeCount(), decodes + 1);
    }
    const ThumbnailCache::Thumbnail fine = drawn(cache, encoded(QSize(64, 64), "png"), QSize(50, 50), Fit::fit);
    EXPECT_FALSE(fine.picture.isNull());
    EXPECT_TRUE(fine.problem.isEmpty());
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
    claimingMore.replace(frame + 5, 4, QByteArray("\x8C\xA0\xDA\xC0", 4));
    const int limit = 128;
    struct Case {
        const char *name;
        QByteArray bytes;
        int limitMegabytes;
        QSize target;
        bool decoded;
    };
    const Case cases[] = {
        {"baseline, an eighth within the limit", baseline, 2, QSize(100, 100), true},
        {"baseline, drawn too large for the limit", baseline, 2, QSize(1000, 1000), false},
        {"progressive, coefficients past the limit", progressive, 2, QSize(100, 100), false},
        {"progressive, coefficients within the limit", progressive, 5, QSize(100, 100), true},
        {"more pixels than a camera writes", claimingMore, limit, QSize(100, 100), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture =
            ThumbnailDecoder::decode(c.bytes, c.target, Fit::fit, nullptr, qint64(c.limitMegabytes) * 1024 * 1024);
        EXPECT_EQ(!picture.isNull(), c.decoded);
        if (c.decoded && !picture.isNull()) {
            EXPECT_EQ(picture.size(), ThumbnailDecoder::scaledSize(stored, c.target, Fit::fit));
        }
    }
}

// Bytes read apart are read on another thread, one photograph at a time and the newest asked
// first, never while decoding is held; a reading that fails is a failure that may pass, with the
// sentence that says why.
TEST(ThumbnailCacheTest, BytesReadApartAreReadBesideTheMainThreadNewestFirst)
{
    ThumbnailCache cache;
    std::mutex mutex;
    QStringList read;
    bool besideTheMainThread = true;
    QThread *const mainThread = QThread::currentThread();
    const auto reading = [&](const QString &name, std::optional<QByteArray> bytes) {
        return [&, name, bytes]() -> std::optional<QByteArray> {
            {
                const std::lock_guard lock(mutex);
                read.append(name);
                besideTheMainThread = besideTheMainThread && QThread::currentThread() != mainThread;
            }
            if (!bytes)
                throw std::runtime_error("the medium failed");
            return bytes;
        };
    };
    const auto readSoFar = [&] {
        const std::lock_guard lock(mutex);
        return read;
    };
    const QSize size(20, 20);
    cache.holdDecoding();
    EXPECT_TRUE(cache.thumbnailReadApart(u"a"_s, size, Fit::fit, reading(u"a"_s, encoded(QSize(40, 30), "png"))).pending);
    EXPECT_TRUE(cache.thumbnailReadApart(u"b"_s, size, Fit::fit, reading(u"b"_s, encoded(QSize(30, 40), "png"))).pending);
    QTest::qWait(100);
    EXPECT_TRUE(readSoFar().isEmpty());
    EXPECT_EQ(cache.readingsLeft(), 2);
    // "a" is being read: "c" and "d", asked now, come before "b"; "c" asked again is not read twice.
    cache.releaseDecoding();
    EXPECT_TRUE(cache.thumbnailReadApart(u"c"_s, size, Fit::fit, reading(u"c"_s, encoded(QSize(40, 40), "jpeg"))).pending);
    EXPECT_TRUE(cache.thumbnailReadApart(u"d"_s, size, Fit::fit, reading(u"d"_s, std::nullopt)).pending);
    EXPECT_TRUE(cache.thumbnailReadApart(u"c"_s, size, Fit::fit, reading(u"c"_s, std::nullopt)).pending);
    for (const QString &key : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        EXPECT_TRUE(QTest::qWaitFor([&] { return cache.cached(key, size, Fit::fit).has_value(); }, 60000)) << key.toStdString();
    EXPECT_EQ(readSoFar(), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"b"_s}));
    EXPECT_TRUE(besideTheMainThread);
    EXPECT_EQ(cache.readingsLeft(), 0);
    EXPECT_EQ(cache.cached(u"a"_s, size, Fit::fit)->picture.size(), QSize(20, 15));
    EXPECT_EQ(cache.cached(u"b"_s, size, Fit::fit)->picture.size(), QSize(15, 20));
    EXPECT_EQ(cache.cached(u"c"_s, size, Fit::fit)->picture.size(), QSize(20, 20));
    const ThumbnailCache::Thumbnail failed = *cache.cached(u"d"_s, size, Fit::fit);
    EXPECT_TRUE(failed.picture.isNull());
    EXPECT_TRUE(failed.hadBytes);
    EXPECT_EQ(failed.problem, PictureProblems::photographUnread(u"the medium failed"_s));
    EXPECT_EQ(cache.decodeCount(), 3);
    // No reading at all: no bytes, at once.
    const ThumbnailCache::Thumbnail none = cache.thumbnailReadApart(u"e"_s, size, Fit::fit, {});
    EXPECT_FALSE(none.pending);
    EXPECT_FALSE(none.hadBytes);
    EXPECT_EQ(readSoFar().size(), 4);

    // A reading made only when needed: not for a thumbnail held, once for one asked again and
    // again while it comes.
    int made = 0;
    const auto making = [&] {
        ++made;
        return reading(u"f"_s, encoded(QSize(40, 20), "png"));
    };
    EXPECT_FALSE(cache.thumbnailReadApartWhenNeeded(u"a"_s, size, Fit::fit, making).pending);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(cache.thumbnailReadApartWhenNeeded(u"f"_s, size, Fit::fit, making).pending);
    EXPECT_TRUE(cache.thumbnailReadApartWhenNeeded(u"f"_s, size, Fit::fit, making).pending);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.cached(u"f"_s, size, Fit::fit).has_value(); }, 60000));
    EXPECT_EQ(cache.thumbnailReadApartWhenNeeded(u"f"_s, size, Fit::fit, making).picture.size(), QSize(20, 10));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(readSoFar().size(), 5);
}

TEST(ThumbnailCacheTest, HeldPicturesStayWithinTheBudget)
{
    const qint64 budget = 200 * 1024;
    ThumbnailCache cache(budget);
    const QByteArray png = encoded(QSize(300, 300), "png");
    for (int i = 0; i < 40; ++i) {
        drawn(cache, QStringLiteral("image-%1").arg(i), QSize(100, 100), Fit::fit,
              [&] { return std::optional<QByteArray>(png); });
        EXPECT_LE(cache.costBytes(), budget);
    }
    // The most recent is still there; the oldest went first.
    EXPECT_TRUE(cache.cached(QStringLiteral("image-39"), QSize(100, 100), Fit::fit).has_value());
    EXPECT_FALSE(cache.cached(QStringLiteral("image-0"), QSize(100, 100), Fit::fit).has_value());
}

// A stand-in decoder started under the name of its lie (see the stand-in's program), in a folder of
// its own.
class StandInDecoder
{
public:
    explicit StandInDecoder(const char *lie)
    {
        EXPECT_TRUE(m_folder.isValid());
        m_program = m_folder.filePath(QString::fromLatin1(lie));
        EXPECT_TRUE(QFile::link(QStringLiteral(VELORINE_STANDIN_THUMBNAILER), m_program));
    }
    const QString &program() const { return m_program; }

private:
    QTemporaryDir m_folder;
    QString m_program;
};

// Scrolling a list of N photographs of a camera's size (17 MB each) a screen at a time, faster than
// they are drawn: the photographs read and not drawn never pass two, the readings of rows scrolled
// away are dropped (only the rows on screen at the end are read, beside the one being drawn when
// the scrolling began), and the bytes held for photographs do not grow with N.
TEST(ThumbnailCacheTest, ScrollingPastPhotographsHoldsAFewAndDropsTheRowsScrolledAway)
{
    constexpr qint64 cameraBytes = 17LL * 1024 * 1024;
    constexpr int screen = 8;
    const QSize size(58, 52);
    const StandInDecoder honest("honest");
    for (const int count : {4, 24, 144}) {
        SCOPED_TRACE(count);
        ThumbnailCache cache(ThumbnailCache::defaultBudgetBytes, honest.program());
        std::atomic<int> read = 0;
        const auto reading = [&read] {
            return [&read]() -> std::optional<QByteArray> {
                ++read;
                return QByteArray(cameraBytes, 'j');
            };
        };
        const auto key = [](int row) { return u"image:%1"_s.arg(row); };
        // The rows on screen, then the next screen, as a view's loadThumbnails asks.
        int first = 0;
        for (; first < count; first += screen) {
            for (int row = first; row < std::min(first + screen, count); ++row)
                cache.thumbnailReadApart(key(row), size, Fit::fit, reading());
            if (first + screen >= count)
                break;
            for (int row = first; row < first + screen; ++row)
                cache.retire(key(row), size, Fit::fit);
        }
        const int lastScreen = std::min(screen, count - first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cache.readingsLeft() == 0; }, 60000));
        for (int row = first; row < count; ++row)
            EXPECT_TRUE(cache.cached(key(row), size, Fit::fit).has_value()) << row;
        ThumbnailDecoderProcess &decoder = cache.decoder();
        EXPECT_LE(decoder.mostUndrawn(), ThumbnailDecoderProcess::mostInFlight);
        EXPECT_LE(decoder.mostBytesHeld(), cameraBytes);
        EXPECT_EQ(decoder.bytesHeld(), 0);
        // The first row was being read when the scrolling began; the rest are the last screen's.
        EXPECT_LE(read.load(), lastScreen + 1);
        EXPECT_EQ(decoder.readingsHere(), 0);
    }
}

// However many rows a view asks for without saying which it no longer shows, the readings waiting
// stay within their bound: the oldest go.
TEST(ThumbnailCacheTest, TheReadingsWaitingAreBoundedAndTheOldestDropped)
{
    const StandInDecoder honest("honest");
    ThumbnailCache cache(ThumbnailCache::defaultBudgetBytes, honest.program());
    cache.holdDecoding();
    const int asked = int(ThumbnailDecoderProcess::mostWaiting) + 30;
    for (int row = 0; row < asked; ++row)
        cache.thumbnailReadApart(u"image:%1"_s.arg(row), QSize(20, 20), Fit::fit,
                                 [] { return std::optional<QByteArray>(QByteArray(1000, 'x')); });
    EXPECT_EQ(cache.decoder().queued(), ThumbnailDecoderProcess::mostWaiting);
    EXPECT_EQ(cache.readingsLeft(), ThumbnailDecoderProcess::mostWaiting);
    cache.releaseDecoding();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.readingsLeft() == 0; }, 60000));
    // The newest were drawn; the oldest, dropped, are neither held nor pending, and asked again
    // they are read again.
    EXPECT_TRUE(cache.cached(u"image:%1"_s.arg(asked - 1), QSize(20, 20), Fit::fit).has_value());
    EXPECT_FALSE(cache.cached(u"image:0"_s, QSize(20, 20), Fit::fit).has_value());
    EXPECT_TRUE(cache.thumbnailReadApart(u"image:0"_s, QSize(20, 20), Fit::fit,
                                         [] { return std::optional<QByteArray>(QByteArray(1000, 'x')); })
                    .pending);
}

// A failure that may pass is shown with its sentence and tried once more later: drawn when it
// passed, kept when it did not, and never tried a third time.
TEST(ThumbnailCacheTest, AFailureThatMayPassIsTriedAgainOnceLater)
{
    const struct {
        const char *what;
        const char *lie;
        bool failsTwice;
    } failures[] = {
        {"a decoder that missed its deadline once", "blocked", false},
        {"a decoder that misses it every time", "always-blocked", true},
        {"a store read that failed once", "honest", false},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.what);
        const StandInDecoder decoder(c.lie);
        ThumbnailCache cache(ThumbnailCache::defaultBudgetBytes, decoder.program(), std::chrono::milliseconds(1000));
        cache.setRetryDelay(std::chrono::milliseconds(300));
        const bool readFails = QByteArray(c.lie) == "honest";
        std::atomic<int> readings = 0;
        QStringList drawn;
        QObject::connect(&cache, &ThumbnailCache::drawn, &cache, [&](const QString &key) { drawn.append(key); });
        cache.thumbnailReadApart(u"image:1"_s, QSize(20, 20), Fit::fit, [&readings, readFails]() -> std::optional<QByteArray> {
            if (++readings == 1 && readFails)
                throw std::runtime_error("the medium failed");
            return QByteArray(1000, 'x');
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.size() == 1; }, 10000));
        const ThumbnailCache::Thumbnail first = *cache.cached(u"image:1"_s, QSize(20, 20), Fit::fit);
        EXPECT_TRUE(first.picture.isNull());
        EXPECT_EQ(first.problem, readFails ? PictureProblems::photographUnread(u"the medium failed"_s)
                                           : PictureProblems::decoderTooSlow(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.size() == 2; }, 10000));
        const ThumbnailCache::Thumbnail second = *cache.cached(u"image:1"_s, QSize(20, 20), Fit::fit);
        EXPECT_EQ(second.picture.isNull(), c.failsTwice);
        EXPECT_EQ(readings.load(), 2);
        QTest::qWait(1500);
        EXPECT_EQ(drawn.size(), 2);
        EXPECT_EQ(readings.load(), 2);
    }
}

} // namespace
