// Feeds arbitrary bytes to the frames between the application and its photograph decoder, both
// ways: the application's reading of a reply (what a decoder that lies could send it), the
// decoder's reading of a request, and the frame reader that gathers either from pieces of any size.
//
// The first byte chooses the side (bit 0: replies or requests) and the size of the pieces the rest
// is handed over in (bits 1 to 7: 1 to 128 bytes, the last piece what is left). Every whole frame
// the reader gives is read as a message of that side; a message that adds up must come back the
// same through its own frame, and a reply's picture must be of an accepted format within its
// bounds. The readers' bounds are the application's own.

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "photographs/ThumbnailerFrames.h"

using namespace ThumbnailerFrames;

namespace {

void checkReply(const QByteArray &payload)
{
    const std::optional<Reply> reply = ThumbnailerFrames::reply(payload);
    if (!reply)
        return;
    if (reply->kind == Reply::Kind::picture) {
        const QImage &picture = reply->picture;
        if (picture.isNull() || picture.width() > maxSide || picture.height() > maxSide ||
            qint64(picture.width()) * picture.height() > maxPixels)
            std::abort();
        if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32 &&
            picture.format() != QImage::Format_ARGB32_Premultiplied)
            std::abort();
    }
    const QByteArray again = frame(*reply);
    if (again.mid(4) != payload && reply->kind != Reply::Kind::problem)
        std::abort();
}

void checkRequest(const QByteArray &payload)
{
    const std::optional<Request> request = ThumbnailerFrames::request(payload);
    if (!request)
        return;
    if (request->pixels.width() < 1 || request->pixels.height() < 1 || request->pixels.width() > maxSide ||
        request->pixels.height() > maxSide || request->bytes.size() > maxPhotographBytes)
        std::abort();
    if (frame(*request).mid(4) != payload)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool replies = data[0] & 1;
    const size_t piece = size_t(data[0] >> 1) + 1;
    FrameReader reader(replies ? maxReplyFrame : maxRequestFrame);
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    size_t left = size - 1;
    while (left > 0) {
        const size_t now = left < piece ? left : piece;
        reader.append(bytes, qsizetype(now));
        bytes += now;
        left -= now;
        while (const std::optional<QByteArray> payload = reader.next()) {
            if (replies)
                checkReply(*payload);
            else
                checkRequest(*payload);
        }
        if (reader.failed())
            break;
    }
    return 0;
}
