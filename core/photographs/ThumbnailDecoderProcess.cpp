#include "photographs/ThumbnailDecoderProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <utility>

#include "photographs/DecoderEnvironment.h"
#include "photographs/PhotographSending.h"
#include "photographs/PictureProblems.h"
#include "platform/WorkerThread.h"

using namespace ThumbnailerFrames;

namespace {

// Where the decoder is looked for when none is beside the application: where it is installed.
QString &programOverride()
{
    static QString program;
    return program;
}

std::chrono::milliseconds backOffAfter(int barren)
{
    // A quarter of a second after the first decoder that answered nothing, doubling to half a minute.
    const qint64 milliseconds = 250LL << std::min(barren - 1, 7);
    return std::chrono::milliseconds(std::min<qint64>(milliseconds, 30000));
}

} // namespace

ThumbnailDecoderProcess::ThumbnailDecoderProcess(const QString &program, std::chrono::milliseconds deadline,
                                                 QObject *parent)
    : QObject(parent), m_program(program), m_deadline(deadline),
      m_bytesHeld(std::make_shared<PhotographBytesHeld>())
{
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        if (m_ending == Ending::none)
            m_ending = m_retired ? Ending::retiredAndStayed : Ending::deadline;
        m_process->kill();
    });
    m_backOff.setSingleShot(true);
    connect(&m_backOff, &QTimer::timeout, this, &ThumbnailDecoderProcess::sendNext);
}

ThumbnailDecoderProcess::~ThumbnailDecoderProcess()
{
    stopSending();
    m_pipe.reset();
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
    if (QFileInfo(beside).isExecutable())
        return beside;
    if (!programOverride().isEmpty())
        return programOverride();
#ifdef VELORINE_THUMBNAILER_INSTALLED
    return QStringLiteral(VELORINE_THUMBNAILER_INSTALLED);
#else
    return beside;
#endif
}

void ThumbnailDecoderProcess::useProgramWhereBuilt(const QString &program)
{
    programOverride() = program;
}

qint64 ThumbnailDecoderProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

qint64 ThumbnailDecoderProcess::bytesHeld() const
{
    return m_bytesHeld->now;
}

qint64 ThumbnailDecoderProcess::mostBytesHeld() const
{
    return m_bytesHeld->most;
}

qint64 ThumbnailDecoderProcess::readingsHere() const
{
    return m_bytesHeld->readHere;
}

qint64 ThumbnailDecoderProcess::readingsBeside() const
{
    return m_bytesHeld->readBeside;
}

void ThumbnailDecoderProcess::request(const QString &key, Reading reading, const QSize &pixels,
                                      ThumbnailDecoder::Fit fit)
{
    cancel(key);
    m_queue.insert(m_insertAt++, Pending{key, std::move(reading), pixels, fit, ++m_asked});
    while (m_queue.size() > mostWaiting) {
        const auto oldest = std::min_element(m_queue.cbegin(), m_queue.cend(), [](const Pending &a, const Pending &b) {
            return a.asked < b.asked;
        });
        const qsizetype index = oldest - m_queue.cbegin();
        const QString key = oldest->key;
        m_queue.removeAt(index);
        if (index < m_insertAt)
            --m_insertAt;
        Q_EMIT dropped(key);
    }
    sendNext();
}

void ThumbnailDecoderProcess::request(const QString &key, const QByteArray &bytes, const QSize &pixels,
                                      ThumbnailDecoder::Fit fit)
{
    request(key, [bytes] { return std::optional<QByteArray>(bytes); }, pixels, fit);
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

bool ThumbnailDecoderProcess::isQueued(const QString &key) const
{
    return std::any_of(m_queue.cbegin(), m_queue.cend(), [&key](const Pending &pending) { return pending.key == key; });
}

void ThumbnailDecoderProcess::setHeld(bool held)
{
    m_held = held;
    sendNext();
}

bool ThumbnailDecoderProcess::startDecoder()
{
    m_replies = FrameReader(maxReplyFrame);
    m_retired = false;
    m_answered = false;
    m_ending = Ending::none;
    // A program that cannot be run is not handed to the process object: each start it fails leaves
    // a descriptor open for good.
    const QFileInfo program(m_program);
    if (!program.isFile() || !program.isExecutable()) {
        decoderEnded(PictureProblems::decoderMissing(m_program), true);
        return false;
    }
    // The decoder reads its requests from a pipe of this object's own, which a sending thread
    // writes without passing through the process object; its end here never blocks.
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        decoderEnded(PictureProblems::decoderMissing(m_program), true);
        return false;
    }
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    m_pipe = std::make_shared<RequestPipe>(ends[1]);
    const int requests = ends[0];
    const pid_t parent = ::getpid();
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A minimal environment, and a process group of its own: a signal to the application's group
    // (the terminal's Ctrl+C) is the application's to handle; the decoder ends with it.
    process->setProcessEnvironment(
        DecoderEnvironment::forDecoder(QProcessEnvironment::systemEnvironment(), DecoderEnvironment::runtimeFolder(),
                                       QCoreApplication::applicationPid(), m_starts > 0));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier([requests, parent] {
        // In the child, between fork and exec: its input is the request pipe, it has a process
        // group of its own, and it ends with the application (even one that ends without closing
        // the pipe).
        if (::dup2(requests, STDIN_FILENO) < 0)
            ::_exit(127);
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            readReplies();
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        if (status == QProcess::NormalExit && exitCode == exitCodeCpuLimit)
            decoderEnded(PictureProblems::decoderTooMuchWork(cpuSecondsPerPhotograph), false);
        else
            decoderEnded(PictureProblems::decoderEnded(), m_ending == Ending::none);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process == m_process && error == QProcess::FailedToStart)
            decoderEnded(PictureProblems::decoderMissing(m_program), true);
    });
    ++m_starts;
    process->start(m_program, {}, QIODevice::ReadOnly);
    // The child holds its own copy of the reading end, or none started.
    ::close(requests);
    return m_process == process;
}

void ThumbnailDecoderProcess::sendNext()
{
    if (m_held || m_sending || m_queue.isEmpty() || m_flight.size() >= mostInFlight || m_backOff.isActive())
        return;
    if (!m_process && !startDecoder())
        return;
    // A decoder that could not start at all has already answered what waited.
    if (!m_process || m_queue.isEmpty())
        return;
    InFlight next{m_queue.takeFirst(), nullptr};
    m_insertAt = 0;
    auto sending = std::make_shared<PhotographSending>(++m_number, next.pending.pixels, next.pending.fit,
                                                       next.pending.reading, m_pipe, m_bytesHeld);
    next.sending = sending;
    m_flight.append(next);
    m_mostUndrawn = std::max(m_mostUndrawn, m_flight.size());
    m_sending = sending;
    if (m_flight.size() == 1)
        restartDeadline();
    const auto ended = [this, sending] {
        QMetaObject::invokeMethod(this, [this, sending] { sendingEnded(sending); }, Qt::QueuedConnection);
    };
    m_sender = std::make_unique<WorkerThread>(
        "photo-read",
        [sending, ended] {
            sending->run(true);
            ended();
        },
        [this, sending, ended] {
            // No thread to spare: the photograph is read here, and written as the pipe takes it.
            sending->read(false);
            if (sending->writeSome()) {
                ended();
                return;
            }
            m_writeHere = std::make_unique<QSocketNotifier>(sending->pipeFd(), QSocketNotifier::Write);
            connect(m_writeHere.get(), &QSocketNotifier::activated, this, [this, sending] {
                if (sending->writeSome()) {
                    m_writeHere->setEnabled(false);
                    sendingEnded(sending);
                }
            });
        });
}

void ThumbnailDecoderProcess::sendingEnded(const std::shared_ptr<PhotographSending> &sending)
{
    if (sending != m_sending)
        return;
    if (m_sender)
        m_sender->wait();
    m_sender.reset();
    if (m_writeHere)
        m_writeHere.release()->deleteLater();
    m_sending.reset();
    if (sending->stage() == PhotographSending::Stage::written)
        ++m_sent;
    const auto flight = std::find_if(m_flight.begin(), m_flight.end(),
                                     [&sending](const InFlight &each) { return each.sending == sending; });
    // Still in flight: its decoder still runs.
    if (flight != m_flight.end()) {
        const PhotographSending::Stage stage = sending->stage();
        if (stage == PhotographSending::Stage::withoutBytes || stage == PhotographSending::Stage::readFailed) {
            const Pending pending = flight->pending;
            const bool first = flight == m_flight.begin();
            m_flight.erase(flight);
            if (first)
                restartDeadline();
            if (stage == PhotographSending::Stage::withoutBytes)
                Q_EMIT withoutBytes(pending.key);
            else
                deliver(pending.key, {}, PictureProblems::photographUnread(sending->failure()), true);
        }
    }
    sendNext();
}

void ThumbnailDecoderProcess::restartDeadline()
{
    if (m_flight.isEmpty() || m_retired)
        m_deadlineTimer.stop();
    else
        m_deadlineTimer.start(m_deadline);
}

void ThumbnailDecoderProcess::readReplies()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    m_replies.append(bytes.constData(), bytes.size());
    while (m_process && m_ending == Ending::none) {
        const std::optional<QByteArray> payload = m_replies.next();
        if (!payload)
            break;
        const std::optional<Reply> reply = ThumbnailerFrames::reply(*payload);
        // The oldest request in flight, once the decoder can have read its whole frame, is the one
        // a reply may answer.
        const bool answersOldest =
            reply && !m_flight.isEmpty() && !m_retired && reply->number == m_flight.first().sending->number() &&
            (m_flight.first().sending->stage() == PhotographSending::Stage::lastPiece ||
             m_flight.first().sending->stage() == PhotographSending::Stage::written);
        if (!answersOldest || (reply->kind == Reply::Kind::picture &&
                               !answersSize(reply->picture.size(), m_flight.first().pending.pixels,
                                            m_flight.first().pending.fit))) {
            distrust();
            return;
        }
        if (reply->kind == Reply::Kind::retired) {
            // It ends by itself, within its own deadline; its ending hands the requests back.
            m_retired = true;
            m_deadlineTimer.start(std::min(m_deadline, std::chrono::milliseconds(retiringDeadline)));
            continue;
        }
        m_answered = true;
        m_barren = 0;
        const InFlight done = m_flight.takeFirst();
        restartDeadline();
        deliver(done.pending.key, reply->picture, reply->picture.isNull() ? reply->problem : QString(), false);
        sendNext();
    }
    if (m_process && m_replies.failed())
        distrust();
}

void ThumbnailDecoderProcess::distrust()
{
    m_ending = Ending::brokenReply;
    m_process->kill();
}

void ThumbnailDecoderProcess::stopSending()
{
    if (m_sending)
        m_sending->abandon();
    if (m_sender)
        m_sender->wait();
    m_sender.reset();
    m_writeHere.reset();
    m_sending.reset();
}

void ThumbnailDecoderProcess::requeue(QList<InFlight> flight)
{
    // Back to the front, in the order they were sent.
    for (qsizetype index = flight.size() - 1; index >= 0; --index) {
        m_queue.prepend(flight.at(index).pending);
        ++m_insertAt;
    }
}

void ThumbnailDecoderProcess::decoderEnded(const QString &why, bool passing)
{
    m_deadlineTimer.stop();
    // The sending thread stops at its next piece: the pipe it writes goes with the decoder.
    if (m_sending)
        m_sending->abandon();
    m_pipe.reset();
    if (QProcess *ended = std::exchange(m_process, nullptr)) {
        ended->disconnect(this);
        ended->deleteLater();
    }
    if (!m_answered)
        ++m_barren;
    QList<InFlight> flight = std::exchange(m_flight, {});
    if (m_barren >= mostBarrenStarts) {
        // Decoder after decoder answered nothing: what waits is answered rather than handed on.
        QList<Pending> waiting;
        for (const InFlight &each : flight)
            waiting.append(each.pending);
        waiting.append(std::exchange(m_queue, {}));
        m_insertAt = 0;
        const QString sentence = m_retired || m_ending == Ending::retiredAndStayed
                                     ? PictureProblems::decoderKeepsRetiring()
                                     : why;
        for (const Pending &pending : waiting)
            deliver(pending.key, {}, sentence, true);
    } else if (m_retired || m_ending == Ending::retiredAndStayed) {
        requeue(flight);
    } else if (!flight.isEmpty()) {
        // Only a request whose photograph the decoder had begun to take pays for its ending.
        const InFlight first = flight.takeFirst();
        if (first.sending->stage() == PhotographSending::Stage::reading && m_ending != Ending::brokenReply) {
            flight.prepend(first);
        } else {
            const QString sentence =
                m_ending == Ending::deadline
                    ? PictureProblems::decoderTooSlow(int(m_deadline.count() + 999) / 1000)
                : m_ending == Ending::brokenReply ? PictureProblems::decoderUntrustworthy()
                                                  : why;
            deliver(first.pending.key, {}, sentence, m_ending == Ending::deadline || passing);
        }
        requeue(flight);
    }
    if (m_barren > 0)
        m_backOff.start(backOffAfter(m_barren));
    // The next request starts a fresh decoder, once this ending has been dealt with.
    QTimer::singleShot(0, this, &ThumbnailDecoderProcess::sendNext);
}

void ThumbnailDecoderProcess::deliver(const QString &key, const QImage &picture, const QString &problem,
                                      bool passing)
{
    Q_EMIT drawn(key, picture, problem, passing);
}
