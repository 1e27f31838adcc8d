#include "photographs/ThumbnailDecoderProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <unistd.h>
#include <utility>

#include "photographs/DecoderEnvironment.h"
#include "photographs/PictureProblems.h"

using namespace ThumbnailerFrames;

ThumbnailDecoderProcess::ThumbnailDecoderProcess(const QString &program, std::chrono::milliseconds deadline,
                                                 QObject *parent)
    : QObject(parent), m_program(program), m_deadline(deadline)
{
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        m_ending = Ending::deadline;
        m_process->kill();
    });
}

ThumbnailDecoderProcess::~ThumbnailDecoderProcess()
{
    if (QProcess *process = std::exchange(m_process, nullptr)) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(5000);
        delete process;
    }
}

QString ThumbnailDecoderProcess::defaultProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/velorine-thumbnailer");
#ifdef VELORINE_THUMBNAILER_BUILT
    if (!QFileInfo(beside).isExecutable())
        return QStringLiteral(VELORINE_THUMBNAILER_BUILT);
#endif
    return beside;
}

qint64 ThumbnailDecoderProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void ThumbnailDecoderProcess::request(const QString &key, const QByteArray &bytes, const QSize &pixels,
                                      ThumbnailDecoder::Fit fit)
{
    cancel(key);
    m_queue.insert(m_insertAt++, Pending{key, bytes, pixels, fit});
    sendNext();
}

void ThumbnailDecoderProcess::cancel(const QString &key)
{
    for (qsizetype index = m_queue.size() - 1; index >= 0; --index) {
        if (m_queue.at(index).key == key) {
            m_queue.removeAt(index);
            if (index < m_insertAt)
                --m_insertAt;
        }
    }
}

void ThumbnailDecoderProcess::setHeld(bool held)
{
    m_held = held;
    sendNext();
}

void ThumbnailDecoderProcess::startDecoder()
{
    m_replies = FrameReader(maxReplyFrame);
    m_retired = false;
    m_ending = Ending::none;
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A minimal environment, and a process group of its own: a signal to the application's group
    // (the terminal's Ctrl+C) is the application's to handle; the decoder ends with it.
    process->setProcessEnvironment(
        DecoderEnvironment::forDecoder(QProcessEnvironment::systemEnvironment(), DecoderEnvironment::runtimeFolder(),
                                       QCoreApplication::applicationPid(), m_starts > 0));
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            readReplies();
    });
    connect(process, &QProcess::bytesWritten, this, [this, process] {
        if (process == m_process)
            writePieces();
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        decoderEnded(status == QProcess::NormalExit && exitCode == exitCodeCpuLimit
                         ? PictureProblems::decoderTooMuchWork(cpuSecondsPerPhotograph)
                         : PictureProblems::decoderEnded());
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process == m_process && error == QProcess::FailedToStart)
            decoderEnded(PictureProblems::decoderMissing(m_program));
    });
    ++m_starts;
    process->start(m_program, {}, QIODevice::ReadWrite);
}

void ThumbnailDecoderProcess::sendNext()
{
    if (m_held || m_drawing || m_queue.isEmpty())
        return;
    m_drawing = m_queue.takeFirst();
    m_insertAt = 0;
    if (!m_process)
        startDecoder();
    // A decoder that could not start at all has already given the request its sentence.
    if (!m_process || !m_drawing)
        return;
    Request request;
    request.number = ++m_number;
    request.pixels = m_drawing->pixels;
    request.fit = m_drawing->fit;
    request.bytes = m_drawing->bytes;
    ++m_sent;
    m_deadlineTimer.start(m_deadline);
    m_process->write(requestHead(request));
    m_sending = m_drawing->bytes;
    m_writtenUpTo = 0;
    writePieces();
}

void ThumbnailDecoderProcess::writePieces()
{
    while (m_process && m_writtenUpTo < m_sending.size()) {
        const qint64 waiting = m_process->bytesToWrite();
        if (waiting >= writePieceBytes)
            return;
        const qsizetype piece = std::min<qsizetype>(writePieceBytes - waiting, m_sending.size() - m_writtenUpTo);
        // A piece of its own, which the process keeps until the pipe has taken it.
        m_process->write(m_sending.sliced(m_writtenUpTo, piece));
        m_writtenUpTo += piece;
        ++m_pieces;
        m_mostWaiting = std::max(m_mostWaiting, m_process->bytesToWrite());
    }
    if (m_writtenUpTo >= m_sending.size()) {
        m_sending = QByteArray();
        m_writtenUpTo = 0;
    }
}

void ThumbnailDecoderProcess::readReplies()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    m_replies.append(bytes.constData(), bytes.size());
    while (m_process) {
        const std::optional<QByteArray> payload = m_replies.next();
        if (!payload)
            break;
        const std::optional<Reply> reply = ThumbnailerFrames::reply(*payload);
        if (!reply || !m_drawing || reply->number != m_number) {
            // A decoder that says what was not asked is not believed further.
            m_ending = Ending::brokenReply;
            m_process->kill();
            return;
        }
        if (reply->kind == Reply::Kind::retired) {
            // It ends by itself; its ending hands the request back.
            m_retired = true;
            m_deadlineTimer.stop();
            continue;
        }
        m_deadlineTimer.stop();
        const Pending done = *std::exchange(m_drawing, std::nullopt);
        deliver(done.key, reply->picture, reply->picture.isNull() ? reply->problem : QString());
        sendNext();
    }
    if (m_process && m_replies.failed()) {
        m_ending = Ending::brokenReply;
        m_process->kill();
    }
}

void ThumbnailDecoderProcess::decoderEnded(const QString &why)
{
    m_deadlineTimer.stop();
    m_sending = QByteArray();
    m_writtenUpTo = 0;
    if (QProcess *ended = std::exchange(m_process, nullptr)) {
        ended->disconnect(this);
        ended->deleteLater();
    }
    if (std::optional<Pending> drawing = std::exchange(m_drawing, std::nullopt)) {
        if (m_retired) {
            m_queue.prepend(*drawing);
            ++m_insertAt;
        } else {
            const QString sentence =
                m_ending == Ending::deadline
                    ? PictureProblems::decoderTooSlow(int(m_deadline.count() + 999) / 1000)
                    : why;
            deliver(drawing->key, {}, sentence);
        }
    }
    // The next request starts a fresh decoder, once this ending has been dealt with.
    QTimer::singleShot(0, this, &ThumbnailDecoderProcess::sendNext);
}

void ThumbnailDecoderProcess::deliver(const QString &key, const QImage &picture, const QString &problem)
{
    Q_EMIT drawn(key, picture, problem);
}
