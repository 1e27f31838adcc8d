#pragma once

// Decodes stored photograph bytes into a picture small enough to draw: downscaled while it is
// decoded (a JPEG is decoded at a reduced scale, never at full resolution first), turned upright
// by its EXIF orientation, and refused when its decoded size would pass the image reader's
// allocation limit. Any format the installed image plugins read is accepted.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace ThumbnailDecoder {

// How a picture is fitted to the target size; the aspect ratio is always kept.
enum class Fit {
    // The whole picture lies inside the target size.
    fit,
    // The picture covers the target size; what overflows is the drawer's to cut off.
    fill,
};

// The picture of `bytes` scaled down (never up) to `targetPixels` under `fit`, upright. A null
// image when the bytes are empty, are not an image the reader knows, are damaged, or would need
// more memory than the reader's allocation limit allows.
QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit = Fit::fit);

// The size in pixels that decode() gives for a picture of `upright` size (already turned by its
// orientation): scaled down to the target under `fit`, never up, at least 1 × 1.
QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit);

} // namespace ThumbnailDecoder
