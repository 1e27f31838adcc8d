#include "photographs/PhotographSending.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "photographs/ThumbnailerFrames.h"
#include "platform/WorkerThread.h"

namespace {

// The most written in one call: a pipe holds 64 KB, so the pipe is never left empty while the
// decoder reads.
constexpr qint64 pieceBytes = 256 * 1024;
// How long a sending waits for room in the pipe before it looks whether it was abandoned.
constexpr int waitMilliseconds = 100;

} // namespace

RequestPipe::~RequestPipe()
{
    ::close(m_fd);
}

void PhotographBytesHeld::add(qint64 bytes)
{
    const qint64 held = now += bytes;
    qint64 before = most.load();
    while (held > before && !most.compare_exchange_weak(before, held)) {
    }
}

PhotographSending::PhotographSending(quint32 number, const QSize &pixels, ThumbnailDecoder::Fit fit,
                                     Reading reading, std::shared_ptr<RequestPipe> pipe,
                                     std::shared_ptr<PhotographBytesHeld> held)
    : m_number(number), m_pixels(pixels), m_fit(fit), m_reading(std::move(reading)), m_pipe(std::move(pipe)),
      m_held(std::move(held))
{
}

PhotographSending::~PhotographSending()
{
    freeBytes();
}

bool PhotographSending::hasEnded() const
{
    const Stage now = stage();
    return now == Stage::written || now == Stage::withoutBytes || now == Stage::readFailed ||
           now == Stage::notWritten;
}

void PhotographSending::freeBytes()
{
    if (m_bytes.isNull())
        return;
    m_held->release(m_bytes.size());
    m_bytes = QByteArray();
}

void PhotographSending::read(bool beside)
{
    ++(beside ? m_held->readBeside : m_held->readHere);
    std::optional<QByteArray> bytes;
    try {
        bytes = m_reading();
    } catch (...) {
        m_failure = failureDescription(std::current_exception());
        m_reading = nullptr;
        setStage(Stage::readFailed);
        return;
    }
    // The reading may hold what it reads through (a connection): it goes with the thread.
    m_reading = nullptr;
    if (!bytes) {
        setStage(Stage::withoutBytes);
        return;
    }
    m_bytes = std::move(*bytes);
    m_held->add(m_bytes.size());
    ThumbnailerFrames::Request head;
    head.number = m_number;
    head.pixels = m_pixels;
    head.fit = m_fit;
    head.bytes = m_bytes;
    // The head is all that is made of the request: the photograph follows it as it was read.
    m_head = ThumbnailerFrames::requestHead(head);
    setStage(Stage::writing);
}

bool PhotographSending::writeSome()
{
    if (stage() != Stage::writing && stage() != Stage::lastPiece)
        return true;
    const qint64 total = m_head.size() + m_bytes.size();
    while (m_written < total) {
        if (m_abandoned) {
            freeBytes();
            setStage(Stage::notWritten);
            return true;
        }
        const bool inHead = m_written < m_head.size();
        const char *from = inHead ? m_head.constData() + m_written : m_bytes.constData() + (m_written - m_head.size());
        const qint64 left = inHead ? m_head.size() - m_written : total - m_written;
        const qint64 piece = std::min(left, pieceBytes);
        // Said before the last write (the head's own, for a photograph of no bytes): the decoder
        // may answer as soon as it has read it, before this thread goes on.
        if (piece == total - m_written)
            setStage(Stage::lastPiece);
        const ssize_t count = ::write(m_pipe->fd(), from, size_t(piece));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        if (count <= 0) {
            // The decoder's end of the pipe is closed: it ended, and its ending is dealt with.
            freeBytes();
            setStage(Stage::notWritten);
            return true;
        }
        m_written += count;
    }
    freeBytes();
    setStage(Stage::written);
    return true;
}

void PhotographSending::run(bool beside)
{
    // A write into a pipe the decoder closed fails with EPIPE on this thread, not a signal.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    read(beside);
    while (!writeSome()) {
        pollfd room{.fd = m_pipe->fd(), .events = POLLOUT, .revents = 0};
        ::poll(&room, 1, waitMilliseconds);
    }
}
