#pragma once

// The decoded photographs of the Distinctions lists, drawn only for rows on screen. Decoding goes
// through this one place so the section follows the application's thumbnail cache.

#include <QImage>
#include <QRectF>
#include <QSize>

class ImageModel;
class QPainter;
class QPalette;

namespace RecordThumbnails {

// The image's photograph decoded to fit the size; a null image without a photograph or when it
// does not decode.
QImage decoded(const ImageModel *image, const QSize &size);

// A stored thumbnail on its tinted rounded background, fitted and inset, or the "photo" symbol:
// the list thumbnail (48 × 38, radius 5, inset 2) and the hero thumbnail (176 × 132, radius 8,
// inset 4, with an outline).
void paintListThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette);
void paintHeroThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette);

inline constexpr QSize listThumbnailSize{48, 38};
inline constexpr QSize heroThumbnailSize{176, 132};

} // namespace RecordThumbnails
