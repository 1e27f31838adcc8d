/*
 * Paints an image's thumbnail into a frame at the painter's pixel ratio; with no image, the shared
 * aspect-fit view gets a default-constructed thumbnail.
 */
#include "salons/ThumbnailPainting.h"

#include <QPaintDevice>
#include <QPainter>

#include "models/ImageModel.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/AspectFitThumbnailView.h"
#include "photographs/StoredThumbnailImage.h"

void paintThumbnail(QPainter *painter, const QRect &frame, const ImageModel *image, const QPalette &palette)
{
    // Without a paint device, the ratio falls back to 1.0.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    StoredThumbnailImage thumbnail;
    if (image)
        thumbnail = StoredThumbnailImage::fromSource(
            ThumbnailCache::storedPhotographKey(image->id()), [image] { return image->photographReading(); }, frame.size(), ratio);
    AspectFitThumbnailView::paint(*painter, frame, thumbnail, palette);
}
