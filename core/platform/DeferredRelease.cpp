#include "platform/DeferredRelease.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// One thread closes the descriptors handed to it, in order; it starts with the first one.
class Releaser
{
public:
    ~Releaser()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void release(int descriptor)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(descriptor);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_changed.notify_all();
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
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_stopping; });
            if (m_waiting.empty())
                return;
            const int descriptor = m_waiting.front();
            m_waiting.pop_front();
            m_closing = true;
            lock.unlock();
            ::close(descriptor);
            lock.lock();
            m_closing = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<int> m_waiting;
    bool m_closing = false;
    bool m_stopping = false;
    std::thread m_thread;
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
