#include <QBuffer>
#include <QWidget>
#include <gtest/gtest.h>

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

TEST(StoredThumbnailImageTest, DecodesToTheFrameOrShowsThePhotoPlaceholder)
{
    const StoredThumbnailImage decoded = storedThumbnailImage(png(QSize(800, 400)), QSizeF(36, 32), 2.0);
    ASSERT_FALSE(decoded.showsPlaceholder());
    EXPECT_LE(decoded.picture().width(), (36 - 4) * 2);
    EXPECT_LE(decoded.picture().height(), (32 - 4) * 2);
    EXPECT_TRUE(storedThumbnailImage(std::nullopt, QSizeF(36, 32), 2.0).showsPlaceholder());
    EXPECT_TRUE(storedThumbnailImage(QByteArray("garbage"), QSizeF(36, 32), 2.0).showsPlaceholder());
    EXPECT_TRUE(storedThumbnailImage(QByteArray(), QSizeF(36, 32), 2.0).showsPlaceholder());
}

TEST(AspectFitThumbnailViewTest, HasExactlyTheGivenSizeAndFollowsItsData)
{
    AspectFitThumbnailView view(std::nullopt, 42, 38);
    EXPECT_EQ(view.size(), QSize(42, 38));
    EXPECT_TRUE(view.thumbnail().showsPlaceholder());
    view.setData(png(QSize(100, 100)));
    EXPECT_FALSE(view.thumbnail().showsPlaceholder());
    view.show();
    const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = drawn.devicePixelRatio();
    EXPECT_EQ(drawn.pixelColor(int(21 * ratio), int(19 * ratio)), QColor(Qt::darkGreen));
}

} // namespace
