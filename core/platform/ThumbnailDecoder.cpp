#include "platform/ThumbnailDecoder.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace ThumbnailDecoder {

QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit)
{
    if (upright.isEmpty() || targetPixels.isEmpty())
        return upright;
    const double widthRatio = double(targetPixels.width()) / upright.width();
    const double heightRatio = double(targetPixels.height()) / upright.height();
    const double ratio = std::min(1.0, fit == Fit::fit ? std::min(widthRatio, heightRatio)
                                                       : std::max(widthRatio, heightRatio));
    return QSize(std::max(1, int(std::lround(upright.width() * ratio))),
                 std::max(1, int(std::lround(upright.height() * ratio))));
}

QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit)
{
    if (bytes.isEmpty())
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};

    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The limit is in megabytes of a 32-bit picture; a picture past it is refused before any
        // pixel is decoded, whatever the handler would do at a reduced scale.
        const int limit = QImageReader::allocationLimit();
        if (limit > 0 && double(stored.width()) * stored.height() * 4.0 > double(limit) * 1024 * 1024)
            return {};
        // The scaled size applies to the stored picture, before it is turned upright.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize wanted = scaledSize(upright, targetPixels, fit);
        if (wanted != upright)
            reader.setScaledSize(turned ? wanted.transposed() : wanted);
    }

    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // A reader that cannot tell the size first (or ignores the scaled size) still gives no more
    // than the target.
    const QSize wanted = scaledSize(picture.size(), targetPixels, fit);
    if (wanted != picture.size())
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace ThumbnailDecoder
