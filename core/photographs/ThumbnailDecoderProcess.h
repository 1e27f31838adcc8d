#pragma once

// The application's side of its photograph decoder: one long-lived process of Velorine's own
// (velorine-thumbnailer) that draws every thumbnail, one photograph at a time, under the limits it
// sets on itself (ThumbnailerFrames: 1 GiB of address space, 10 seconds of processor time per
// photograph). Nothing here waits for it: requests are queued, sent one at a time as the decoder
// takes them, and answered by the drawn signal when their reply comes through the event loop.
//
// The queue gives the newest requests first: those made since the decoder last took one go before
// every older one, in the order they were made (what a view asks for now is what is on screen).
// Each request has a deadline on the clock from when it is sent. A decoder that passes it is
// killed; one that ends while drawing (killed, crashed, out of processor time) or cannot be started
// costs that one photograph a sentence of PictureProblems, and the next request starts a fresh
// decoder. A decoder that retires hands its request back, which goes to the next one first.
//
// A request's photograph is handed to the decoder's input in pieces as the decoder reads them,
// never copied whole and never more than a piece ahead of it, so that no turn of the event loop
// spends long on a large photograph; the decoder's replies are gathered as they come, over as
// many turns as they take.
//
// The decoder is started at the first request sent, never before, and not while held. It lives on
// the thread that makes this object (the main thread).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

#include "photographs/ThumbnailDecoder.h"
#include "photographs/ThumbnailerFrames.h"

class QProcess;

class ThumbnailDecoderProcess : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDeadline{20000};
    // The most bytes of a photograph waiting for the decoder's input at any time: a pipe holds
    // 64 KB, so the pipe is never left empty while the decoder reads.
    static constexpr qsizetype writePieceBytes = 256 * 1024;

    explicit ThumbnailDecoderProcess(const QString &program = defaultProgram(),
                                     std::chrono::milliseconds deadline = defaultDeadline,
                                     QObject *parent = nullptr);
    ~ThumbnailDecoderProcess() override;

    // velorine-thumbnailer beside the application, or where the build made it.
    static QString defaultProgram();

    // Queues the drawing of `bytes` under `key` (a request already queued under the key moves to
    // the front with its new bytes).
    void request(const QString &key, const QByteArray &bytes, const QSize &pixels, ThumbnailDecoder::Fit fit);
    // Drops the queued request under the key; one being drawn is drawn, its reply still sent.
    void cancel(const QString &key);

    // While held, requests wait in the queue and no decoder is started.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    // How many decoders were started, and how many drawings were sent to one.
    qint64 startCount() const { return m_starts; }
    qint64 sentCount() const { return m_sent; }
    // The running decoder's process identifier, 0 when none runs.
    qint64 processId() const;
    // Whether a request is being drawn now.
    bool isDrawing() const { return m_drawing.has_value(); }
    qsizetype queued() const { return m_queue.size(); }
    // The most bytes that waited for the decoder's input at once, and in how many pieces the
    // photographs were handed to it, since this object was made.
    qint64 mostBytesWaiting() const { return m_mostWaiting; }
    qint64 piecesWritten() const { return m_pieces; }

Q_SIGNALS:
    // The thumbnail under `key` came: its picture, or a null picture and the sentence that says why.
    void drawn(const QString &key, const QImage &picture, const QString &problem);

private:
    struct Pending {
        QString key;
        QByteArray bytes;
        QSize pixels;
        ThumbnailDecoder::Fit fit = ThumbnailDecoder::Fit::fit;
    };
    enum class Ending { none, deadline, brokenReply };

    void sendNext();
    // Tops what waits for the decoder's input up to a piece, from the photograph being sent.
    void writePieces();
    void startDecoder();
    void readReplies();
    // The decoder ended, or could not start: the request being drawn gets its sentence (or goes
    // back to the queue when the decoder retired), and the next is sent.
    void decoderEnded(const QString &why);
    void deliver(const QString &key, const QImage &picture, const QString &problem);

    QString m_program;
    std::chrono::milliseconds m_deadline;
    QProcess *m_process = nullptr;
    ThumbnailerFrames::FrameReader m_replies{ThumbnailerFrames::maxReplyFrame};
    QList<Pending> m_queue;
    qsizetype m_insertAt = 0;
    std::optional<Pending> m_drawing;
    // What is left to write of the request being sent: its photograph from m_writtenUpTo on.
    QByteArray m_sending;
    qsizetype m_writtenUpTo = 0;
    quint32 m_number = 0;
    bool m_retired = false;
    Ending m_ending = Ending::none;
    QTimer m_deadlineTimer;
    bool m_held = false;
    qint64 m_starts = 0;
    qint64 m_sent = 0;
    qint64 m_mostWaiting = 0;
    qint64 m_pieces = 0;
};
