// velorine-thumbnailer: Velorine's photograph decoder. The application starts it and hands it
// photographs one at a time on its standard input; it draws each with ThumbnailDecoder and writes
// the thumbnail's pixels, or the sentence that says why the photograph is not drawn, on its
// standard output (ThumbnailerFrames). It runs under limits it sets on itself before anything
// else: an address space of 1 GiB, 10 seconds of processor time per photograph (past them the
// kernel's SIGXCPU ends it with its own exit code) and 300 seconds in all, after which it retires
// and the application starts a fresh one. It ends when its input closes, and when the application
// ends. Once its plugins and typefaces are loaded it confines itself (DecoderConfinement) before it
// reads a first request.

#include <QDebug>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <malloc.h>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

#include "DecoderConfinement.h"
#ifdef VELORINE_DECODER_PROBES
#include "DecoderProbes.h"
#endif
#include "photographs/DecoderEnvironment.h"
#include "photographs/PictureProblems.h"
#include "photographs/ThumbnailDecoder.h"
#include "photographs/ThumbnailerFrames.h"

namespace {

using namespace ThumbnailerFrames;

double cpuSecondsUsed()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

extern "C" void cpuLimitPassed(int)
{
    _exit(exitCodeCpuLimit);
}

bool writeAll(const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

// Qt scales and converts a large picture on its global thread pool, starting a thread there when
// none is idle. Under the address-space limit, with a large picture in memory, a thread's stack
// may find no room: Qt then loses the work it handed that thread and waits for it for good. So the
// pool's threads are all started here, while the process is still small, and never let go: later
// work always finds one idle, or waits for one to be.
void startThePoolsThreads()
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    // Scaling a section of rows needs little stack: the threads kept take little of the limit.
    pool.setStackSize(1024 * 1024);
    const int wanted = pool.maxThreadCount();
    // Each start holds its thread until all have arrived, so that every start makes a thread.
    struct Barrier {
        QSemaphore arrived;
        QSemaphore leave;
    };
    const auto barrier = std::make_shared<Barrier>();
    for (int thread = 0; thread < wanted; ++thread) {
        pool.start([barrier] {
            barrier->arrived.release();
            barrier->leave.acquire();
        });
    }
    barrier->arrived.tryAcquire(wanted, 10000);
    barrier->leave.release(wanted);
}

// The next request's bytes, or none when the input closed or brought a frame too long.
std::optional<QByteArray> nextRequest(FrameReader &reader)
{
    static char chunk[1 << 20];
    for (;;) {
        if (std::optional<QByteArray> payload = reader.next())
            return payload;
        if (reader.failed())
            return std::nullopt;
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        reader.append(chunk, count);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!DecoderConfinement::endWithParent())
        return 0;
    // The C library gives each thread that allocates a heap of its own, each reserving 64 MiB of
    // address space: a few threads would take half the limit from the picture. One heap for all.
    mallopt(M_ARENA_MAX, 1);
    const rlimit addressSpace{rlim_t(addressSpaceBytes), rlim_t(addressSpaceBytes)};
    const rlimit cpuTime{rlim_t(cpuSecondsPerPhotograph), rlim_t(cpuSecondsPerDecoder + 1)};
    if (setrlimit(RLIMIT_AS, &addressSpace) != 0 || setrlimit(RLIMIT_CPU, &cpuTime) != 0)
        return 1;
    std::signal(SIGXCPU, cpuLimitPassed);
    // The application going away shows as a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Drawings with text need fonts, which come with a platform; this one draws nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    startThePoolsThreads();
    DecoderConfinement::prepare();
    const DecoderConfinement::Outcome confinement =
        DecoderConfinement::confine(DecoderConfinement::readablePaths());
    // Said by the application's first decoder only: those it starts later run on the same kernel.
    if (!qEnvironmentVariableIsSet(DecoderEnvironment::restartVariable)) {
        for (const QString &lacking : confinement.lacking)
            qWarning().noquote() << "Velorine:" << lacking;
    }

    FrameReader reader(maxRequestFrame);
    for (;;) {
        std::optional<QByteArray> payload = nextRequest(reader);
        if (!payload)
            return reader.failed() ? exitCodeMalformedRequest : 0;
        std::optional<Request> request = ThumbnailerFrames::request(std::move(*payload));
        if (!request)
            return exitCodeMalformedRequest;
        Reply reply;
        reply.number = request->number;
        const double used = cpuSecondsUsed();
        if (used + cpuSecondsPerPhotograph + 1 > cpuSecondsPerDecoder) {
            reply.kind = Reply::Kind::retired;
            writeAll(frame(reply));
            return 0;
        }
#ifdef VELORINE_DECODER_PROBES
        if (std::optional<QString> probed = DecoderProbes::answer(request->bytes)) {
            reply.kind = Reply::Kind::problem;
            reply.problem = *probed;
            if (!writeAll(frame(reply)))
                return 0;
            continue;
        }
#endif
        const rlimit photograph{rlim_t(std::ceil(used)) + rlim_t(cpuSecondsPerPhotograph),
                                rlim_t(cpuSecondsPerDecoder + 1)};
        setrlimit(RLIMIT_CPU, &photograph);
        QString problem;
        try {
            reply.picture = ThumbnailDecoder::decode(request->bytes, request->pixels, request->fit, &problem);
        } catch (const std::bad_alloc &) {
            reply.picture = QImage();
            problem = PictureProblems::decoderOutOfMemory(addressSpaceBytes);
        }
        request->bytes = QByteArray();
        reply.kind = reply.picture.isNull() ? Reply::Kind::problem : Reply::Kind::picture;
        reply.problem = problem;
        if (!writeAll(frame(reply)))
            return 0;
    }
}
