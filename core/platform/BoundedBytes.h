#pragma once

// Reading numbers out of a file's bytes: picture headers, typeface tables, PDF strings. Every read
// is checked against the end of the bytes: what lies past it reads as zero, and `fits` tells the
// caller beforehand. The writers put numbers at places the caller has already made room for.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>

namespace BoundedBytes {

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

inline qint16 bigEndianSigned16(QByteArrayView bytes, qint64 at)
{
    return qint16(quint16(bigEndian16(bytes, at)));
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

// Writes `value` big-endian at `at`, where the bytes already reach.
inline void putBigEndian16(QByteArray &bytes, qint64 at, quint16 value)
{
    Q_ASSERT(fits(bytes, at, 2));
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
}

inline void putBigEndian32(QByteArray &bytes, qint64 at, quint32 value)
{
    putBigEndian16(bytes, at, quint16(value >> 16));
    putBigEndian16(bytes, at + 2, quint16(value & 0xFFFF));
}

// The bytes from `at`, at most `length` of them (fewer where the bytes end first).
inline QByteArrayView slice(QByteArrayView bytes, qint64 at, qint64 length)
{
    if (at < 0 || at >= bytes.size() || length <= 0)
        return {};
    return bytes.sliced(at, std::min<qint64>(length, bytes.size() - at));
}

} // namespace BoundedBytes
