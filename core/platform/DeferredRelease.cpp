#include "platform/DeferredRelease.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>

#include "platform/WorkerThread.h"

namespace {

// One thread at a time closes the descriptors handed over, in order: it starts when one is handed
// over while none runs, and ends once none is left. Without a thread to spare, the descriptors are
// closed where they are handed over.
class Releaser
{
public:
    // At the program's end, a thread still closing is waited for.
    ~Releaser() { m_thread.reset(); }

    void release(int descriptor)
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(descriptor);
        if (m_running)
            return;
        // The thread that ran last has found nothing left and ends, if it has not yet.
        m_thread.reset();
        m_running = true;
        // The thread takes the lock once this call lets go of it; what stands for it runs now.
        const auto closeHere = [this] {
            for (const int waiting : m_waiting)
                ::close(waiting);
            m_waiting.clear();
            m_running = false;
        };
        const auto work = [this] { run(); };
        m_thread.emplace("file-release", work, closeHere);
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.empty() && !m_closing; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_waiting.empty()) {
            const int descriptor = m_waiting.front();
            m_waiting.pop_front();
            m_closing = true;
            lock.unlock();
            ::close(descriptor);
            lock.lock();
            m_closing = false;
            m_changed.notify_all();
        }
        m_running = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<int> m_waiting;
    bool m_closing = false;
    bool m_running = false;
    std::optional<WorkerThread> m_thread;
};

Releaser &releaser()
{
    static Releaser instance;
    return instance;
}

} // namespace

DeferredRelease::DeferredRelease(const QString &path)
    : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
}

DeferredRelease::~DeferredRelease()
{
    if (m_descriptor >= 0)
        releaser().release(m_descriptor);
}

void DeferredRelease::waitForReleases()
{
    releaser().waitUntilIdle();
}
