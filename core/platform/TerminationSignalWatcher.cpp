#include "platform/TerminationSignalWatcher.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// The pipe's write end while a watcher lives; the handler may read nothing else.
std::atomic<int> signalPipe{-1};
// The handlers running now, on any thread: the pipe is not closed under one.
std::atomic<int> handlersRunning{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it without a lock");

void writeSignalByte(int)
{
    const int savedErrno = errno;
    handlersRunning.fetch_add(1);
    if (const int pipe = signalPipe.load(); pipe >= 0) {
        const char byte = 1;
        // A full pipe already holds a byte that will be read.
        [[maybe_unused]] const ssize_t written = ::write(pipe, &byte, 1);
    }
    handlersRunning.fetch_sub(1);
    errno = savedErrno;
}

sigset_t watchedSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : TerminationSignalWatcher::signalNumbers)
        sigaddset(&set, number);
    return set;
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
    // One handler runs at a time on a thread; the others wait behind it.
    action.sa_mask = watchedSignals();
    // Calls the signal interrupts are restarted, so nothing else in the process sees it.
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < signalNumbers.size(); ++index) {
        // A signal ignored when the process started (`nohup velorine &` ignores SIGHUP) was meant
        // not to end it: it stays ignored.
        struct sigaction current {
        };
        if (::sigaction(signalNumbers[index], nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        m_installed[index] = true;
        if (::sigaction(signalNumbers[index], &action, &m_previous[index]) != 0) {
            m_installed[index] = false;
            restoreDispositions(index);
            signalPipe.store(-1);
            ::close(m_readEnd);
            ::close(m_writeEnd);
            m_readEnd = m_writeEnd = -1;
            return;
        }
    }
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::drain);
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    if (!m_notifier)
        return;
    // Not on this thread while the pipe goes; a handler already running on another thread ends
    // before the descriptor is closed, so that it never writes to a number reused meanwhile.
    const sigset_t blocked = watchedSignals();
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    if (m_received) {
        // The process is ending, and its end goes on after the watcher: a signal that comes
        // meanwhile (the second of a pair whose sender was held up) is dropped as the watcher
        // dropped it, and never ends the process half-way with that signal's status.
        struct sigaction ignore {
        };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (std::size_t index = 0; index < signalNumbers.size(); ++index) {
            if (m_installed[index])
                ::sigaction(signalNumbers[index], &ignore, nullptr);
            m_installed[index] = false;
        }
    } else {
        restoreDispositions(signalNumbers.size());
    }
    signalPipe.store(-1);
    while (handlersRunning.load() > 0)
        std::this_thread::yield();
    delete m_notifier;
    ::close(m_readEnd);
    ::close(m_writeEnd);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

void TerminationSignalWatcher::restoreDispositions(std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index) {
        if (m_installed[index])
            ::sigaction(signalNumbers[index], &m_previous[index], nullptr);
        m_installed[index] = false;
    }
}

void TerminationSignalWatcher::drain()
{
    char bytes[64];
    while (::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    if (m_received)
        return;
    m_received = true;
    Q_EMIT received();
}
