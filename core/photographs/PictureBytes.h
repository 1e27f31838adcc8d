#pragma once

// Reading numbers out of a picture file's headers (the bounded reads of BoundedBytes), and the sizes
// they give.

#include <QtGlobal>

#include "platform/BoundedBytes.h"

namespace PictureBytes {

using BoundedBytes::bigEndian16;
using BoundedBytes::bigEndian32;
using BoundedBytes::byteAt;
using BoundedBytes::fits;
using BoundedBytes::littleEndian16;
using BoundedBytes::littleEndian24;
using BoundedBytes::littleEndian32;
using BoundedBytes::slice;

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
