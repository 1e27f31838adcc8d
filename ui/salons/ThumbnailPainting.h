#pragma once

// The small thumbnail of a master image in the Salons tables and sheets, drawn as the shared
// aspect-fit thumbnail: the photograph comes from the shared thumbnail cache under the image's
// identifier, read from the store only when the cache does not hold it.

#include <QPalette>
#include <QRect>

class ImageModel;
class QPainter;

void paintThumbnail(QPainter *painter, const QRect &frame, const ImageModel *image, const QPalette &palette);
