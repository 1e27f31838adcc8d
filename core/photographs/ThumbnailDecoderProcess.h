#pragma once

// The application's side of its photograph decoder: one long-lived process of Velorine's own
// (velorine-thumbnailer) that draws every thumbnail, one photograph at a time, under the limits it
// sets on itself (ThumbnailerFrames: 1 GiB of address space, 10 seconds of processor time per
// photograph). Nothing here waits for it: requests are queued, sent one at a time as the decoder
// takes them, and answered by the drawn signal when their reply comes through the event loop.
//
// The queue gives the newest requests first: those made since the decoder last took one go before
// every older one, in the order they were made (what a view asks for now is what is on screen). It
// holds at most `mostWaiting` requests: past that the oldest is dropped (said by `dropped`), its
// row long scrolled away; a view that shows it again asks again.
//
// A request carries a reading, not bytes: the photograph is read and written into the decoder's
// input pipe on the `photo-read` thread (PhotographSending), freed there once written, so that no
// photograph byte passes the thread that asks. At most `mostInFlight` photographs are read and not
// yet drawn: the one the decoder draws and the one written behind it. Replies (small thumbnails)
// come through the event loop.
//
// The decoder is believed only as far as it answers what was asked: a reply is taken when it
// carries the number of the oldest request whose whole frame it can have read, and a picture of
// the size asked; anything else (an early reply, a wrong number, one twice, a size not asked) ends
// that decoder and costs the photograph it was drawing a sentence. Each request has a deadline on
// the clock from when it is sent; a decoder that passes it is killed. One that ends while drawing
// (killed, crashed, out of processor time) or cannot be started costs that one photograph a
// sentence of PictureProblems, and the next request starts a fresh decoder. A decoder that retires
// hands its requests back, which go to the next one first; one that says so and stays is ended
// after `retiringDeadline`. Decoders that end without answering anything are started again ever
// more slowly (from a quarter of a second to half a minute), and after `mostBarrenStarts` of them in
// a row every request waiting is answered with a sentence rather than handed to yet another.
//
// A failure that may pass (the deadline on a busy machine, a decoder killed from outside, a reading
// of the store that failed, a decoder that could not start) is said to be passing: its asker may
// try it again later.
//
// The decoder is started at the first request sent, never before, and not while held. It ends when
// the application does (the kernel ends it when its parent goes). It lives on the thread that makes
// this object (the main thread).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "photographs/ThumbnailDecoder.h"
#include "photographs/ThumbnailerFrames.h"

class QProcess;
class QSocketNotifier;
class PhotographSending;
class RequestPipe;
struct PhotographBytesHeld;
class WorkerThread;

class ThumbnailDecoderProcess : public QObject
{
    Q_OBJECT

public:
    using Reading = std::function<std::optional<QByteArray>()>;

    static constexpr std::chrono::milliseconds defaultDeadline{20000};
    // How long a decoder that said it retires may take to end.
    static constexpr std::chrono::milliseconds retiringDeadline{2000};
    static constexpr qsizetype mostWaiting = 48;
    static constexpr qsizetype mostInFlight = 2;
    static constexpr int mostBarrenStarts = 3;

    explicit ThumbnailDecoderProcess(const QString &program = defaultProgram(),
                                     std::chrono::milliseconds deadline = defaultDeadline,
                                     QObject *parent = nullptr);
    ~ThumbnailDecoderProcess() override;

    // velorine-thumbnailer beside the application, else where it is installed. Builds for
    // development (tests, benchmarks) fall back to where the build made it.
    static QString defaultProgram();
    // Where programs run from the build tree (tests, benchmarks, tools) find the decoder when none
    // is beside them. The application itself never calls it.
    static void useProgramWhereBuilt(const QString &program);

    // Queues the drawing of the photograph `reading` gives under `key` (a request already queued
    // under the key moves to the front with its new reading). `reading` is called on another
    // thread and must touch nothing of the caller's but what it holds.
    void request(const QString &key, Reading reading, const QSize &pixels, ThumbnailDecoder::Fit fit);
    // The same for bytes the caller holds.
    void request(const QString &key, const QByteArray &bytes, const QSize &pixels, ThumbnailDecoder::Fit fit);
    // Drops the queued request under the key; one being sent or drawn is drawn, its reply still sent.
    void cancel(const QString &key);
    bool isQueued(const QString &key) const;

    // While held, requests wait in the queue and no decoder is started.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    // How many decoders were started, and how many photographs were sent to one.
    qint64 startCount() const { return m_starts; }
    qint64 sentCount() const { return m_sent; }
    // The running decoder's process identifier, 0 when none runs.
    qint64 processId() const;
    // Whether a request is being sent or drawn now.
    bool isDrawing() const { return !m_flight.isEmpty(); }
    qsizetype queued() const { return m_queue.size(); }
    qsizetype inFlight() const { return m_flight.size(); }
    // The bytes of photographs read and not yet written into the decoder's pipe, now and at most
    // since this object was made; the most photographs read and not drawn at once; how many
    // photographs were read on the thread that asked (without a thread to spare) and beside it.
    qint64 bytesHeld() const;
    qint64 mostBytesHeld() const;
    qsizetype mostUndrawn() const { return m_mostUndrawn; }
    qint64 readingsHere() const;
    qint64 readingsBeside() const;

Q_SIGNALS:
    // The thumbnail under `key` came: its picture, or a null picture and the sentence that says why
    // (`passing` when trying again later may draw it).
    void drawn(const QString &key, const QImage &picture, const QString &problem, bool passing);
    // The reading of the request under `key` gave no bytes.
    void withoutBytes(const QString &key);
    // The request under `key` was dropped unsent: newer ones filled the queue.
    void dropped(const QString &key);

private:
    struct Pending {
        QString key;
        Reading reading;
        QSize pixels;
        ThumbnailDecoder::Fit fit = ThumbnailDecoder::Fit::fit;
        // When it was asked for, among every request made of this object.
        qint64 asked = 0;
    };
    struct InFlight {
        Pending pending;
        std::shared_ptr<PhotographSending> sending;
    };
    enum class Ending { none, deadline, brokenReply, retiredAndStayed };

    void sendNext();
    bool startDecoder();
    void sendingEnded(const std::shared_ptr<PhotographSending> &sending);
    void readReplies();
    // A reply that does not answer what was asked: the decoder is not believed further.
    void distrust();
    // The decoder ended, or could not start: the request being drawn gets its sentence (or goes
    // back to the queue when the decoder retired), the others sent behind it go back, and the next
    // is sent.
    void decoderEnded(const QString &why, bool passing);
    void stopSending();
    void requeue(QList<InFlight> flight);
    void restartDeadline();
    void deliver(const QString &key, const QImage &picture, const QString &problem, bool passing);

    QString m_program;
    std::chrono::milliseconds m_deadline;
    QProcess *m_process = nullptr;
    std::shared_ptr<RequestPipe> m_pipe;
    std::shared_ptr<PhotographBytesHeld> m_bytesHeld;
    ThumbnailerFrames::FrameReader m_replies{ThumbnailerFrames::maxReplyFrame};
    QList<Pending> m_queue;
    qsizetype m_insertAt = 0;
    // The requests sent (or being sent) to the running decoder, the oldest first.
    QList<InFlight> m_flight;
    // The sending whose thread runs, and, without a thread to spare, what writes it here.
    std::shared_ptr<PhotographSending> m_sending;
    std::unique_ptr<WorkerThread> m_sender;
    std::unique_ptr<QSocketNotifier> m_writeHere;
    quint32 m_number = 0;
    qint64 m_asked = 0;
    bool m_retired = false;
    bool m_answered = false;
    int m_barren = 0;
    Ending m_ending = Ending::none;
    QTimer m_deadlineTimer;
    QTimer m_backOff;
    bool m_held = false;
    qint64 m_starts = 0;
    qint64 m_sent = 0;
    qsizetype m_mostUndrawn = 0;
};
