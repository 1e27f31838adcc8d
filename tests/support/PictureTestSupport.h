#pragma once

// Pictures for the tests of stored photographs: plain colour fields, encoded by the image plugins
// in any format and at any size (highly compressible, so that a picture of 100 megapixels makes a
// file of a few hundred kilobytes).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QImageWriter>
#include <QPainter>
#include <QSize>
#include <gtest/gtest.h>

namespace PictureTestSupport {

// How a picture is written.
struct Encoding {
    const char *format = "png";
    bool progressive = false;
    // The writer's quality (100 makes a WebP lossless) and compression (1 is LZW for a TIFF);
    // -1 leaves the writer's default.
    int quality = -1;
    int compression = -1;
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
};

inline QByteArray encoded(const QImage &picture, const Encoding &encoding)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoding.format);
    writer.setTransformation(encoding.transformation);
    writer.setProgressiveScanWrite(encoding.progressive);
    if (encoding.quality >= 0)
        writer.setQuality(encoding.quality);
    if (encoding.compression >= 0)
        writer.setCompression(encoding.compression);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

// A picture whose left half is red and right half blue, in the pixel format given.
inline QImage halves(const QSize &size, QImage::Format pixelFormat = QImage::Format_RGB32)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return pixelFormat == QImage::Format_RGB32 ? picture : picture.convertToFormat(pixelFormat);
}

inline bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

inline bool isBlue(const QColor &colour)
{
    return colour.blue() > 200 && colour.red() < 60 && colour.green() < 60;
}

} // namespace PictureTestSupport
