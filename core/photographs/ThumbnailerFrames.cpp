/*
 * Encodes and decodes the frames that pass between the application and its decoder: each frame is
 * a four-byte little-endian length followed by its payload. A request's head carries that length,
 * its number, width, height and a fit byte, so the photograph can follow it separately. A reply
 * carries the number, a kind byte, and then either rows of 32-bit pixels or a problem sentence.
 * Parsing checks every field of the untrusted input before it is used, and FrameReader gathers
 * arriving bytes, hands out whole payloads one at a time, and stops for good once it has seen a
 * length past its limit.
 */
#include "photographs/ThumbnailerFrames.h"

#include <cstring>
#include <utility>

namespace ThumbnailerFrames {

namespace {

// A request's number, width, height and fit, before its photograph.
constexpr qsizetype requestFieldsBytes = 13;

// Least significant byte first: 0x01020304 is appended as 04 03 02 01.
void put32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                           char((value >> 24) & 0xFF)};
    out.append(bytes, 4);
}

// Bytes are read as unsigned so that one at 0x80 or above is not sign-extended before the shift;
// this undoes put32.
quint32 get32(const char *at)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(at);
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

QByteArray framed(const QByteArray &payload)
{
    QByteArray out;
    out.reserve(payload.size() + 4);
    put32(out, quint32(payload.size()));
    out.append(payload);
    return out;
}

bool acceptedFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The format a reply's untrusted value names, checked while it is still a number: a value outside
// the enumeration is never converted to it.
std::optional<QImage::Format> acceptedFormat(quint32 value)
{
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        if (value == quint32(format))
            return format;
    }
    return std::nullopt;
}

bool sideWithinBounds(quint32 side)
{
    return side >= 1 && side <= quint32(maxSide);
}

} // namespace

// The length counts the 13 field bytes and the photograph, not its own four bytes: a 1000-byte
// photograph gives 1013 and a 17-byte head. Only the head is built, so the photograph can be
// written after it without being copied into one buffer.
QByteArray requestHead(const Request &request)
{
    QByteArray head;
    head.reserve(4 + requestFieldsBytes);
    put32(head, quint32(requestFieldsBytes + request.bytes.size()));
    put32(head, request.number);
    put32(head, quint32(request.pixels.width()));
    put32(head, quint32(request.pixels.height()));
    head.append(char(request.fit == ThumbnailDecoder::Fit::fill ? 1 : 0));
    return head;
}

QByteArray frame(const Request &request)
{
    QByteArray whole = requestHead(request);
    whole.reserve(whole.size() + request.bytes.size());
    whole.append(request.bytes);
    return whole;
}

QByteArray frame(const Reply &reply)
{
    QByteArray payload;
    put32(payload, reply.number);
    payload.append(char(reply.kind));
    if (reply.kind == Reply::Kind::picture) {
        // Any other format is converted, so the receiving side, which accepts only these three,
        // always reads four bytes a pixel.
        const QImage picture = acceptedFormat(reply.picture.format())
                                   ? reply.picture
                                   : reply.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        put32(payload, quint32(picture.format()));
        put32(payload, quint32(picture.width()));
        put32(payload, quint32(picture.height()));
        // Only width × 4 bytes of each scan line are taken, leaving out whatever a line holds past
        // its pixels.
        const qsizetype row = qsizetype(picture.width()) * 4;
        payload.reserve(payload.size() + row * picture.height());
        for (int y = 0; y < picture.height(); ++y)
            payload.append(reinterpret_cast<const char *>(picture.constScanLine(y)), row);
    } else if (reply.kind == Reply::Kind::problem) {
        // Cut to the limit that reply() enforces, so that a long sentence is still accepted on the
        // other side.
        payload.append(reply.problem.toUtf8().left(maxProblemBytes));
    }
    return framed(payload);
}

std::optional<Request> request(QByteArray payload)
{
    if (payload.size() < requestFieldsBytes)
        return std::nullopt;
    const char *at = payload.constData();
    Request request;
    request.number = get32(at);
    const quint32 width = get32(at + 4);
    const quint32 height = get32(at + 8);
    const char fit = at[12];
    // The photograph's size is what remains after the 13 field bytes; a fit byte other than 0 or 1
    // is refused.
    if (!sideWithinBounds(width) || !sideWithinBounds(height) || (fit != 0 && fit != 1) ||
        payload.size() - requestFieldsBytes > maxPhotographBytes)
        return std::nullopt;
    request.pixels = QSize(int(width), int(height));
    request.fit = fit == 1 ? ThumbnailDecoder::Fit::fill : ThumbnailDecoder::Fit::fit;
    // The photograph's bytes stay where they came, without a copy.
    payload.remove(0, requestFieldsBytes);
    request.bytes = std::move(payload);
    return request;
}

std::optional<Reply> reply(const QByteArray &payload)
{
    // The number and kind take five bytes; a retired reply must have nothing after them.
    if (payload.size() < 5)
        return std::nullopt;
    const char *at = payload.constData();
    Reply reply;
    reply.number = get32(at);
    const quint8 kind = quint8(at[4]);
    if (kind == quint8(Reply::Kind::retired)) {
        reply.kind = Reply::Kind::retired;
        return payload.size() == 5 ? std::optional<Reply>(reply) : std::nullopt;
    }
    if (kind == quint8(Reply::Kind::problem)) {
        reply.kind = Reply::Kind::problem;
        if (payload.size() - 5 > maxProblemBytes)
            return std::nullopt;
        reply.problem = QString::fromUtf8(payload.constData() + 5, payload.size() - 5);
        return reply;
    }
    if (kind != quint8(Reply::Kind::picture) || payload.size() < 17)
        return std::nullopt;
    reply.kind = Reply::Kind::picture;
    const std::optional<QImage::Format> format = acceptedFormat(get32(at + 5));
    const quint32 width = get32(at + 9);
    const quint32 height = get32(at + 13);
    // Both products are taken in 64 bits, so large sides cannot wrap. A 100 by 50 picture must
    // bring exactly 17 + 20000 bytes.
    if (!format || !sideWithinBounds(width) || !sideWithinBounds(height) ||
        qint64(width) * height > maxPixels || payload.size() - 17 != qint64(width) * height * 4)
        return std::nullopt;
    QImage picture(int(width), int(height), *format);
    // The image could not be allocated.
    if (picture.isNull())
        return std::nullopt;
    const qsizetype row = qsizetype(width) * 4;
    for (int y = 0; y < int(height); ++y)
        std::memcpy(picture.scanLine(y), at + 17 + row * y, size_t(row));
    reply.picture = picture;
    return reply;
}

// Fit asks for both sides within the box; fill asks for only one. For example, asked 100×100, a
// 101×67 picture answers fit, and a 100×150 picture answers fill.
bool answersSize(const QSize &picture, const QSize &asked, ThumbnailDecoder::Fit fit)
{
    // Scaling rounds each side to the nearest pixel: a side may pass the one asked by that much.
    const bool widthWithin = picture.width() <= asked.width() + 1;
    const bool heightWithin = picture.height() <= asked.height() + 1;
    // An empty picture answers no request, whatever size was asked.
    if (picture.isEmpty())
        return false;
    return fit == ThumbnailDecoder::Fit::fit ? widthWithin && heightWithin : widthWithin || heightWithin;
}

std::optional<QByteArray> FrameReader::next()
{
    if (m_failed || m_buffer.size() < 4)
        return std::nullopt;
    // Compared in 64 bits, so any 32-bit length over the limit fails the reader rather than
    // waiting for bytes that never come.
    const qint64 length = get32(m_buffer.constData());
    if (length > m_maxFrame) {
        m_failed = true;
        m_buffer.clear();
        return std::nullopt;
    }
    if (m_buffer.size() - 4 < length)
        return std::nullopt;
    if (m_buffer.size() - 4 == length) {
        // The frame is all there is: it is handed over as it is, without a copy.
        m_buffer.remove(0, 4);
        return std::exchange(m_buffer, QByteArray());
    }
    QByteArray payload = m_buffer.mid(4, length);
    // Bytes past this frame stay at the front of the buffer for the next call.
    m_buffer.remove(0, 4 + length);
    return payload;
}

void FrameReader::append(const char *bytes, qsizetype size)
{
    if (m_failed)
        return;
    m_buffer.append(bytes, size);
    // Four bytes are enough to read the length of the frame now arriving.
    if (m_buffer.size() >= 4) {
        // Room for the whole frame at once, so that a large photograph is not moved as it grows.
        const qint64 length = get32(m_buffer.constData());
        if (length <= m_maxFrame && m_buffer.capacity() < length + 4)
            m_buffer.reserve(qsizetype(length + 4));
    }
}

} // namespace ThumbnailerFrames
