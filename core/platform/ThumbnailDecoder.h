#pragma once

// Decodes stored photograph bytes into a picture small enough to draw, turned upright by its
// EXIF orientation once it is small. Decoding holds at most a budget of memory, set here on
// purpose (the reader's allocation limit is set from it while a picture is read): a JPEG, progressive
// ones too, is decoded at a reduced scale and a PNG of 8-bit colour row by row into the wanted
// size; a picture of any other kind (WebP, TIFF, other PNGs) is decoded at full size and reduced
// in bands, never copied whole. What decoding is expected to hold is worked out from the headers
// before anything is decoded; a photograph past the budget, or with more pixels than any camera
// writes, is refused with the reason. Any format the installed image plugins read is accepted.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace ThumbnailDecoder {

// How a picture is fitted to the target size; the aspect ratio is always kept.
enum class Fit {
    // The whole picture lies inside the target size.
    fit,
    // The picture covers the target size; what overflows is the drawer's to cut off.
    fill,
};

// The memory one decode may hold: a 100-megapixel photograph of any kind a camera or an editor
// writes in 8-bit colour (a progressive JPEG's coefficients of 610 MB at full colour resolution,
// a TIFF's picture of 410 MB and its strip), and 16-bit colour up to about 100 megapixels for a
// PNG and 57 for a TIFF.
constexpr qint64 defaultBudgetBytes = 768LL * 1024 * 1024;

// The picture of `bytes` scaled down (never up) to `targetPixels` under `fit`, upright. A null
// image when the bytes are empty, are not an image the reader knows, are damaged, would hold more
// than `budgetBytes` while decoded, or have more than 2^28 pixels; `problem` (when given) then
// says why in a sentence for the user, and is cleared otherwise.
QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit = Fit::fit, QString *problem = nullptr,
              qint64 budgetBytes = defaultBudgetBytes);

// The size in pixels that decode() gives for a picture of `upright` size (already turned by its
// orientation): scaled down to the target under `fit`, never up, at least 1 × 1.
QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit);

} // namespace ThumbnailDecoder
