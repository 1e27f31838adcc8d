#include <QImageReader>
#include <ostream>
#include <gtest/gtest.h>

#include "platform/ThumbnailCache.h"
#include "platform/ThumbnailDecoder.h"
#include "support/PictureTestSupport.h"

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
    ThumbnailCache cache;
    const QImage picture = cache.thumbnail(std::optional<QByteArray>(bytes), target, Fit::fit);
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

} // namespace
