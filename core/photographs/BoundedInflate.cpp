#include "photographs/BoundedInflate.h"

#include <algorithm>
#include <zlib.h>

namespace BoundedInflate {

namespace {

// The piece inflated at a time when nothing is kept, and the most a kept result grows by at once.
constexpr qint64 inflatePiece = 64 * 1024;

class Inflater
{
public:
    explicit Inflater(Wrapping wrapping)
    {
        // 15 bits of window; +16 reads a gzip header and trailer instead of zlib's.
        m_ready = inflateInit2(&m_stream, wrapping == Wrapping::gzip ? MAX_WBITS + 16 : MAX_WBITS) == Z_OK;
    }
    ~Inflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    bool ready() const { return m_ready; }
    z_stream &stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

Result inflate(QByteArrayView compressed, Wrapping wrapping, qint64 cap, bool keep)
{
    Result result;
    Inflater inflater(wrapping);
    if (!inflater.ready() || compressed.isEmpty())
        return result;
    z_stream &stream = inflater.stream();
    const auto *input = reinterpret_cast<const Bytef *>(compressed.data());
    qint64 inputLeft = compressed.size();
    // zlib counts its input in 32 bits: a larger input is given a piece at a time.
    const auto feed = [&] {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const uInt piece = uInt(std::min<qint64>(inputLeft, 1 << 30));
            stream.next_in = const_cast<Bytef *>(input);
            stream.avail_in = piece;
            input += piece;
            inputLeft -= piece;
        }
    };
    QByteArray scratch;
    if (!keep)
        scratch.resize(inflatePiece);
    // One byte past the cap tells a stream that goes on from one that ends there.
    const qint64 limit = cap + 1;
    for (;;) {
        feed();
        const qint64 room = std::min(inflatePiece, limit - result.inflatedBytes);
        char *out;
        if (keep) {
            result.bytes.resize(result.inflatedBytes + room);
            out = result.bytes.data() + result.inflatedBytes;
        } else {
            out = scratch.data();
        }
        stream.next_out = reinterpret_cast<Bytef *>(out);
        stream.avail_out = uInt(room);
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        result.inflatedBytes += room - stream.avail_out;
        if (keep)
            result.bytes.resize(std::min(result.inflatedBytes, cap));
        if (result.inflatedBytes > cap) {
            result.outcome = Outcome::tooLarge;
            return result;
        }
        if (status == Z_STREAM_END) {
            feed();
            // gzip allows members one after another; anything else after a zlib stream is ignored,
            // as its readers do.
            if (wrapping == Wrapping::gzip && stream.avail_in > 0 && inflateReset(&stream) == Z_OK)
                continue;
            result.outcome = Outcome::inflated;
            return result;
        }
        const bool stalled = status == Z_BUF_ERROR && stream.avail_in == 0 && inputLeft == 0;
        if ((status != Z_OK && status != Z_BUF_ERROR) || stalled) {
            result.outcome = Outcome::damaged;
            return result;
        }
    }
}

} // namespace BoundedInflate
