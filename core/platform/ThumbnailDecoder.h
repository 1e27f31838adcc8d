#pragma once

// Decodes stored photograph bytes into a picture small enough to draw: downscaled while it is
// decoded (a JPEG is decoded at a reduced scale, never at full resolution first, so a photograph
// of any size a camera writes is drawn), turned upright by its EXIF orientation, and refused when
// decoding it would hold more than the image reader's allocation limit in one buffer (a picture
// decoded at full size, a JPEG too large even at an eighth of its size, or a progressive JPEG
// whose coefficients for the whole picture pass the limit) or when a JPEG has more pixels than
// any camera writes. Any format the installed image plugins read is accepted.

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
// a buffer larger than the reader's allocation limit allows, or are a JPEG of more than 2^28
// pixels.
QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit = Fit::fit);

// The size in pixels that decode() gives for a picture of `upright` size (already turned by its
// orientation): scaled down to the target under `fit`, never up, at least 1 × 1.
QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit);

} // namespace ThumbnailDecoder
