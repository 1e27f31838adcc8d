#pragma once

// One photograph on its way to the decoder: read (from the store, through the reading its asker
// gave) and written into the decoder's input pipe as a request frame, beside the thread that asked
// for it, its bytes freed there once written. ThumbnailDecoderProcess makes one at a time and runs
// it on the `photo-read` thread (see the table of threads of core/platform/README.md).
//
// The pipe is written without blocking: between pieces the sending waits for room, a tenth of a
// second at a time, so that an abandoned sending (its decoder ended, or the application goes) ends
// promptly even when the decoder never reads.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "photographs/ThumbnailDecoder.h"

// The application's end of a decoder's input pipe, closed when the last sending that writes it
// and the decoder's owner have let it go.
class RequestPipe
{
public:
    explicit RequestPipe(int fd) : m_fd(fd) {}
    ~RequestPipe();
    RequestPipe(const RequestPipe &) = delete;
    RequestPipe &operator=(const RequestPipe &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The bytes of photographs read and not yet written into a decoder's pipe, counted as they come
// and go; every sending of one decoder process shares them.
struct PhotographBytesHeld {
    std::atomic<qint64> now{0};
    std::atomic<qint64> most{0};
    // How many photographs were read on the thread that asked for them (no thread to spare).
    std::atomic<qint64> readHere{0};
    std::atomic<qint64> readBeside{0};

    void add(qint64 bytes);
    void release(qint64 bytes) { now -= bytes; }
};

class PhotographSending
{
public:
    using Reading = std::function<std::optional<QByteArray>()>;

    enum class Stage : int {
        // The photograph is being read.
        reading,
        // Its frame is being written; the decoder cannot have all of it yet.
        writing,
        // The write that ends its frame has begun: from here a reply may answer it.
        lastPiece,
        // The whole frame is in the pipe, the bytes freed.
        written,
        // The reading gave no bytes: nothing was written.
        withoutBytes,
        // The reading failed (failure() says why): nothing was written.
        readFailed,
        // The pipe refused the frame (the decoder ended) or the sending was abandoned.
        notWritten,
    };

    PhotographSending(quint32 number, const QSize &pixels, ThumbnailDecoder::Fit fit, Reading reading,
                      std::shared_ptr<RequestPipe> pipe, std::shared_ptr<PhotographBytesHeld> held);
    ~PhotographSending();

    // Reads the photograph, then writes its frame whole; on the sending's own thread.
    void run(bool beside);
    // Reads the photograph only (a caller without a thread to spare writes it with writeSome()).
    void read(bool beside);
    // Writes what the pipe takes now without waiting; true once the frame is written (or cannot be).
    bool writeSome();

    // Asks a running sending to stop writing; it then ends as notWritten.
    void abandon() { m_abandoned = true; }
    Stage stage() const { return Stage(m_stage.load()); }
    bool hasEnded() const;
    quint32 number() const { return m_number; }
    int pipeFd() const { return m_pipe ? m_pipe->fd() : -1; }
    // Why the reading failed; set before the stage says readFailed.
    const QString &failure() const { return m_failure; }

private:
    void setStage(Stage stage) { m_stage = int(stage); }
    void freeBytes();

    quint32 m_number;
    QSize m_pixels;
    ThumbnailDecoder::Fit m_fit;
    Reading m_reading;
    std::shared_ptr<RequestPipe> m_pipe;
    std::shared_ptr<PhotographBytesHeld> m_held;
    QByteArray m_head;
    QByteArray m_bytes;
    qint64 m_written = 0;
    QString m_failure;
    std::atomic<int> m_stage{int(Stage::reading)};
    std::atomic<bool> m_abandoned{false};
};
