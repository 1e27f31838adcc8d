#include "platform/TerminationSignalWatcher.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's write end while a watcher lives; the handler may read nothing else.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it without a lock");

void writeSignalByte(int)
{
    const int savedErrno = errno;
    if (const int pipe = signalPipe.load(std::memory_order_relaxed); pipe >= 0) {
        const char byte = 1;
        // A full pipe already holds a byte that will be read.
        [[maybe_unused]] const ssize_t written = ::write(pipe, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignalWatcher::TerminationSignalWatcher(QObject *parent) : QObject(parent)
{
    if (signalPipe.load() >= 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    signalPipe.store(m_writeEnd);
    struct sigaction action {
    };
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts are restarted, so nothing else in the process sees it.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &m_previous) != 0) {
        signalPipe.store(-1);
        ::close(m_readEnd);
        ::close(m_writeEnd);
        m_readEnd = m_writeEnd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::drain);
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &m_previous, nullptr);
    signalPipe.store(-1);
    delete m_notifier;
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void TerminationSignalWatcher::drain()
{
    char bytes[64];
    while (::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    Q_EMIT received();
}
