#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>

#include "distinctions/shared/RecordThumbnails.h"
#include "models/ImageModel.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "photographs/AspectFitThumbnailView.h"
#include "photographs/StoredThumbnailImage.h"
#include "salons/ThumbnailPainting.h"
#include "core/store/PhotographReadsOnTheMainThread.h"
#include "store/ModelContainer.h"

using namespace Qt::Literals::StringLiterals;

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
// the cache already holds it; allowing decoding says whether one was left pending. Its bytes
// are read on another thread than the window's.
TEST(StoredThumbnailImageTest, DeferredDecodingLeavesUncachedPhotographsPendingUntilAllowed)
{
    const QString key = QUuid::createUuid().toString();
    const QString cachedKey = QUuid::createUuid().toString();
    int reads = 0;
    std::atomic<int> readOnTheWindowsThread = 0;
    QThread *const windowThread = QThread::currentThread();
    const auto load = [&]() -> std::function<std::optional<QByteArray>()> {
        ++reads;
        return [&, bytes = png(QSize(60, 40))]() -> std::optional<QByteArray> {
            readOnTheWindowsThread += QThread::currentThread() == windowThread ? 1 : 0;
            return bytes;
        };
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
    EXPECT_EQ(readOnTheWindowsThread, 0);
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

// A store holding an image with a photograph and one without, opened anew so that neither
// photograph has been read.
class StoredPhotographThumbnailsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    // Identifiers of their own, so that what other tests left in the shared cache is not found.
    const QString withPhotograph = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString withoutPhotograph = QUuid::createUuid().toString(QUuid::WithoutBraces);

    void SetUp() override
    {
        const QString path = folder.filePath(u"salons.store"_s);
        StoreError error;
        {
            auto writing = ModelContainer::open(path, &error);
            ASSERT_TRUE(writing) << error.description().toStdString();
            writing->mainContext().insert(ImageModel::create(
                {.id = withPhotograph, .title = u"Dawn"_s, .thumbnailData = png(QSize(90, 60))}));
            writing->mainContext().insert(ImageModel::create({.id = withoutPhotograph, .title = u"Dusk"_s}));
            ASSERT_FALSE(writing->mainContext().save());
        }
        container = ModelContainer::open(path, &error);
        ASSERT_TRUE(container) << error.description().toStdString();
    }

    ImageModel *image(const QString &id)
    {
        for (ImageModel *image : container->mainContext().fetchImages()) {
            if (image->id() == id)
                return image;
        }
        return nullptr;
    }
};

// The salons' thumbnails and the Distinctions lists' read a stored photograph apart from the
// window's thread and keep nothing of it in the record: the record's photograph is never read,
// and the drawn thumbnail comes from the cache.
TEST_F(StoredPhotographThumbnailsTest, SalonsAndDistinctionsDrawAStoredPhotographWithoutReadingItIntoTheRecord)
{
    ImageModel *stored = image(withPhotograph);
    ImageModel *without = image(withoutPhotograph);
    ASSERT_TRUE(stored && without);
    ASSERT_FALSE(stored->isThumbnailLoaded());
    const PhotographReadsOnTheMainThread reads;

    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    const QRect frame(0, 0, 42, 38);
    const QSize size = RecordThumbnails::listThumbnailSize;
    const auto paintBoth = [&] {
        QPainter painter(&canvas);
        paintThumbnail(&painter, frame, stored, QPalette());
        paintThumbnail(&painter, frame, without, QPalette());
        RecordThumbnails::paintListThumbnail(painter, QRectF(QPointF(0, 0), QSizeF(size)), stored, QPalette());
    };
    paintBoth();
    EXPECT_TRUE(RecordThumbnails::decoded(stored, size).pending);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            paintBoth();
            return !RecordThumbnails::decoded(stored, size).pending;
        },
        60000));
    const ThumbnailCache::Thumbnail drawn = RecordThumbnails::decoded(stored, size);
    EXPECT_EQ(drawn.picture.size(), QSize(90, 60).scaled(size, Qt::KeepAspectRatio));
    const ThumbnailCache::Thumbnail none = RecordThumbnails::decoded(without, size);
    EXPECT_FALSE(none.pending);
    EXPECT_TRUE(none.picture.isNull());
    EXPECT_FALSE(stored->isThumbnailLoaded());
    EXPECT_FALSE(without->isThumbnailLoaded());
    // Both under the one key of a stored photograph: read once, on no window's thread.
    EXPECT_TRUE(ThumbnailCache::shared()
                    .cached(ThumbnailCache::storedPhotographKey(stored->id()), size, ThumbnailDecoder::Fit::fit)
                    .has_value());
    EXPECT_EQ(reads.onTheMainThread(), 0);
    EXPECT_GE(reads.beside(), 1);

    // An image only in memory is drawn from the bytes it holds.
    auto fresh = ImageModel::create({.id = QUuid::createUuid().toString(), .title = u"New"_s,
                                     .thumbnailData = png(QSize(30, 60))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RecordThumbnails::decoded(fresh.get(), size).pending; }, 60000));
    EXPECT_EQ(RecordThumbnails::decoded(fresh.get(), size).picture.size(),
              QSize(30, 60).scaled(size, Qt::KeepAspectRatio));
}

} // namespace
