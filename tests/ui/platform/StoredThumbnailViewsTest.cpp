#include <QBuffer>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>

#include "photographs/ThumbnailCache.h"
#include "platform/AspectFitThumbnailView.h"
#include "platform/StoredThumbnailImage.h"

namespace {

QByteArray png(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The thumbnail of the bytes once the decoder process has drawn it.
StoredThumbnailImage drawn(const std::optional<QByteArray> &bytes, const QSizeF &frame, qreal ratio)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return !storedThumbnailImage(bytes, frame, ratio).isPending(); }, 60000));
    return storedThumbnailImage(bytes, frame, ratio);
}

TEST(StoredThumbnailImageTest, DecodesToTheFrameOrShowsThePhotoPlaceholder)
{
    const StoredThumbnailImage decoded = drawn(png(QSize(800, 400)), QSizeF(36, 32), 2.0);
    ASSERT_FALSE(decoded.showsPlaceholder());
    EXPECT_LE(decoded.picture().width(), (36 - 4) * 2);
    EXPECT_LE(decoded.picture().height(), (32 - 4) * 2);
    EXPECT_TRUE(storedThumbnailImage(std::nullopt, QSizeF(36, 32), 2.0).showsPlaceholder());
    EXPECT_TRUE(drawn(QByteArray("garbage"), QSizeF(36, 32), 2.0).showsPlaceholder());
    EXPECT_TRUE(drawn(QByteArray(), QSizeF(36, 32), 2.0).showsPlaceholder());
}

// While decoding is deferred, a photograph read on demand is neither read nor decoded unless
// the cache already holds it; allowing decoding says whether one was left pending.
TEST(StoredThumbnailImageTest, DeferredDecodingLeavesUncachedPhotographsPendingUntilAllowed)
{
    const QString key = QUuid::createUuid().toString();
    const QString cachedKey = QUuid::createUuid().toString();
    int reads = 0;
    const auto load = [&reads]() -> std::optional<QByteArray> {
        ++reads;
        return png(QSize(60, 40));
    };
    ASSERT_TRUE(StoredThumbnailImage::fromSource(cachedKey, load, QSizeF(36, 32), 1.0).isPending());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !StoredThumbnailImage::fromSource(cachedKey, load, QSizeF(36, 32), 1.0).isPending(); }, 60000));
    const StoredThumbnailImage before = StoredThumbnailImage::fromSource(cachedKey, load, QSizeF(36, 32), 1.0);
    ASSERT_FALSE(before.picture().isNull());
    ASSERT_EQ(reads, 1);

    StoredThumbnailImage::deferDecoding();
    const StoredThumbnailImage pending = StoredThumbnailImage::fromSource(key, load, QSizeF(36, 32), 1.0);
    const StoredThumbnailImage held = StoredThumbnailImage::fromSource(cachedKey, load, QSizeF(36, 32), 1.0);
    EXPECT_TRUE(pending.isPending());
    EXPECT_FALSE(pending.showsPlaceholder());
    EXPECT_TRUE(pending.picture().isNull());
    EXPECT_FALSE(held.isPending());
    EXPECT_EQ(held.picture(), before.picture());
    EXPECT_EQ(reads, 1);
    // Photographs the caller holds are not read on demand and stay as they were.
    EXPECT_FALSE(drawn(png(QSize(20, 20)), QSizeF(36, 32), 1.0).picture().isNull());
    EXPECT_TRUE(StoredThumbnailImage::allowDecoding());

    // Allowed, it is read and sent to the decoder, and pending until drawn.
    EXPECT_TRUE(StoredThumbnailImage::fromSource(key, load, QSizeF(36, 32), 1.0).isPending());
    EXPECT_EQ(reads, 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !StoredThumbnailImage::fromSource(key, load, QSizeF(36, 32), 1.0).isPending(); }, 60000));
    const StoredThumbnailImage decoded = StoredThumbnailImage::fromSource(key, load, QSizeF(36, 32), 1.0);
    EXPECT_FALSE(decoded.picture().isNull());
    EXPECT_EQ(reads, 2);
    // Nothing was left pending since.
    StoredThumbnailImage::deferDecoding();
    StoredThumbnailImage::fromSource(key, load, QSizeF(36, 32), 1.0);
    EXPECT_FALSE(StoredThumbnailImage::allowDecoding());
    EXPECT_EQ(reads, 2);
}

TEST(AspectFitThumbnailViewTest, HasExactlyTheGivenSizeAndFollowsItsData)
{
    AspectFitThumbnailView view(std::nullopt, 42, 38);
    EXPECT_EQ(view.size(), QSize(42, 38));
    EXPECT_TRUE(view.thumbnail().showsPlaceholder());
    const QByteArray photograph = png(QSize(100, 100));
    view.setData(photograph);
    // The view follows the thumbnail when it comes: a pending one shows the fill alone.
    EXPECT_TRUE(view.thumbnail().isPending());
    EXPECT_EQ(view.thumbnail().key(), ThumbnailCache::bytesKey(photograph));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.thumbnail().isPending(); }, 60000));
    EXPECT_FALSE(view.thumbnail().showsPlaceholder());
    view.show();
    const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = drawn.devicePixelRatio();
    EXPECT_EQ(drawn.pixelColor(int(21 * ratio), int(19 * ratio)), QColor(Qt::darkGreen));
}

} // namespace
