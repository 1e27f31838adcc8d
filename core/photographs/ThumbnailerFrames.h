#pragma once

// The messages between the application and its photograph decoder (velorine-thumbnailer), over
// the decoder's standard input and output. Each message is a frame: its length in 4 bytes
// (little-endian) and that many bytes. A request carries its number, the size wanted, the fit and
// the photograph's bytes; its reply carries the same number and the thumbnail's pixels, the
// sentence that says why the photograph is not drawn, or word that the decoder is retiring
// (it has done as much work as one decoder may, and a fresh one is to take the request again).
//
// Both sides check every frame: a frame longer than its side accepts, or one whose fields do not
// add up, is refused, and the reader that met it reads nothing more.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "photographs/ThumbnailDecoder.h"

namespace ThumbnailerFrames {

// The longest photograph a request carries: an image holds none larger (200 MB).
constexpr qint64 maxPhotographBytes = 200LL * 1024 * 1024;
// The largest side of a thumbnail asked for or returned.
constexpr int maxSide = 16384;
// The most pixels a returned thumbnail holds (a fill may pass the size asked on one side).
constexpr qint64 maxPixels = 64LL * 1024 * 1024;
// The longest sentence a reply carries, in bytes of UTF-8.
constexpr qint64 maxProblemBytes = 4096;

constexpr qint64 maxRequestFrame = maxPhotographBytes + 16;
constexpr qint64 maxReplyFrame = maxPixels * 4 + 32;

// The limits the decoder sets on itself when it starts: its address space, the processor time
// one photograph may take, and the processor time of the decoder's whole life, after which it
// retires and a fresh one takes the next request.
constexpr qint64 addressSpaceBytes = 1024LL * 1024 * 1024;
constexpr int cpuSecondsPerPhotograph = 10;
constexpr int cpuSecondsPerDecoder = 300;
// How the decoder ends when a photograph passed its processor time, and when a request it was
// given did not add up.
constexpr int exitCodeCpuLimit = 3;
constexpr int exitCodeMalformedRequest = 2;

struct Request {
    quint32 number = 0;
    QSize pixels;
    ThumbnailDecoder::Fit fit = ThumbnailDecoder::Fit::fit;
    QByteArray bytes;
};

struct Reply {
    enum class Kind : quint8 { picture = 1, problem = 2, retired = 3 };
    quint32 number = 0;
    Kind kind = Kind::problem;
    QImage picture{};
    QString problem{};
};

// Whole frames, length included.
QByteArray frame(const Request &request);
QByteArray frame(const Reply &reply);
// The first bytes of a request's frame, up to its photograph (which follows them unchanged): a
// sender that writes the photograph in pieces never copies it into a frame.
QByteArray requestHead(const Request &request);

// The message of a frame's bytes (length excluded); none when they do not add up.
std::optional<Request> request(QByteArray payload);
std::optional<Reply> reply(const QByteArray &payload);

// Whether a thumbnail of `picture` pixels is one the decoder can have drawn for a request of
// `asked` under `fit`: scaled down, never up, a fit within the size asked on both sides, a fill
// covering it with at least one side no longer than asked.
bool answersSize(const QSize &picture, const QSize &asked, ThumbnailDecoder::Fit fit);

// Gathers bytes as they come and gives the whole frames among them, in order.
class FrameReader
{
public:
    explicit FrameReader(qint64 maxFrame) : m_maxFrame(maxFrame) {}

    void append(const char *bytes, qsizetype size);
    // The next whole frame's bytes (length excluded); none when it has not all come, or after a
    // frame longer than the reader accepts (failed() then tells).
    std::optional<QByteArray> next();
    bool failed() const { return m_failed; }

private:
    qint64 m_maxFrame;
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace ThumbnailerFrames
