#pragma once

// Reading numbers out of a picture file's headers, and the sizes they give. Every read is checked against the
// end of the bytes: what lies past it reads as zero, and `fits` tells the caller beforehand.

#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>

namespace PictureBytes {

inline bool fits(QByteArrayView bytes, qint64 at, qint64 length)
{
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

inline quint32 byteAt(QByteArrayView bytes, qint64 at)
{
    return fits(bytes, at, 1) ? quint8(bytes[at]) : 0;
}

inline quint32 bigEndian16(QByteArrayView bytes, qint64 at)
{
    return (byteAt(bytes, at) << 8) | byteAt(bytes, at + 1);
}

inline quint32 bigEndian32(QByteArrayView bytes, qint64 at)
{
    return (bigEndian16(bytes, at) << 16) | bigEndian16(bytes, at + 2);
}

inline quint32 littleEndian16(QByteArrayView bytes, qint64 at)
{
    return byteAt(bytes, at) | (byteAt(bytes, at + 1) << 8);
}

inline quint32 littleEndian24(QByteArrayView bytes, qint64 at)
{
    return littleEndian16(bytes, at) | (byteAt(bytes, at + 2) << 16);
}

inline quint32 littleEndian32(QByteArrayView bytes, qint64 at)
{
    return littleEndian16(bytes, at) | (littleEndian16(bytes, at + 2) << 16);
}

// The bytes from `at`, at most `length` of them (fewer where the bytes end first).
inline QByteArrayView slice(QByteArrayView bytes, qint64 at, qint64 length)
{
    if (at < 0 || at >= bytes.size() || length <= 0)
        return {};
    return bytes.sliced(at, std::min<qint64>(length, bytes.size() - at));
}

// The bytes of `rows` rows of `width` pixels of `bitsPerPixel` bits each, every row whole bytes.
inline qint64 rowBytes(qint64 width, qint64 rows, qint64 bitsPerPixel)
{
    return (width * bitsPerPixel + 7) / 8 * rows;
}

// Whether a picture of `width` × `height` pixels is one QSize holds.
inline bool validSize(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF;
}

} // namespace PictureBytes
