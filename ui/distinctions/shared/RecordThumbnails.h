#pragma once

// The photographs of the Distinctions lists, asked for only for rows on screen. They come through
// this one place from the application's thumbnail cache: a photograph still being drawn shows the
// tinted fill alone, and the widget painted is painted again when it comes.

#include <QImage>
#include <QRectF>
#include <QSize>

#include "photographs/ThumbnailCache.h"

class ImageModel;
class QPainter;
class QPalette;

namespace RecordThumbnails {

// The image's photograph drawn to fit the size, as the cache has it now (pending while drawn).
ThumbnailCache::Thumbnail decoded(const ImageModel *image, const QSize &size);

// A stored thumbnail on its tinted rounded background, fitted and inset, or the "photo" symbol:
// the list thumbnail (48 × 38, radius 5, inset 2) and the hero thumbnail (176 × 132, radius 8,
// inset 4, with an outline).
void paintListThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette);
void paintHeroThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette);

inline constexpr QSize listThumbnailSize{48, 38};
inline constexpr QSize heroThumbnailSize{176, 132};

} // namespace RecordThumbnails
