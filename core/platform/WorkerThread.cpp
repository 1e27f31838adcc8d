#include "platform/WorkerThread.h"

#include <new>
#include <pthread.h>
#include <system_error>

namespace {

// The name of the thread this thread is starting, while it starts it.
thread_local const char *startingThreadName = nullptr;

class StartingName
{
public:
    explicit StartingName(const char *name) { startingThreadName = name; }
    ~StartingName() { startingThreadName = nullptr; }
    StartingName(const StartingName &) = delete;
    StartingName &operator=(const StartingName &) = delete;
};

} // namespace

WorkerThread::WorkerThread(const char *name, std::function<void()> work, std::function<void()> instead)
    : m_work(std::move(work))
{
    try {
        // The thread reaches the work through this object, which outlives it: when the system
        // refuses the thread, the work is still here for the calling thread to do.
        const StartingName starting(name);
        m_thread = std::thread([this, name] {
            ::pthread_setname_np(::pthread_self(), name);
            run(m_work);
        });
        m_started = true;
        return;
    } catch (const std::system_error &) {
        // No thread to spare: the work, or what stands for it, is done here.
    } catch (const std::bad_alloc &) {
        // No memory for the thread's own state: the same.
    }
    run(instead ? instead : m_work);
}

WorkerThread::~WorkerThread()
{
    wait();
}

void WorkerThread::run(const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        m_failure = std::current_exception();
    }
}

void WorkerThread::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void WorkerThread::join()
{
    wait();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

const char *WorkerThread::startingName()
{
    return startingThreadName;
}

QString failureDescription(const std::exception_ptr &failure)
{
    if (!failure)
        return QStringLiteral("an unforeseen failure occurred");
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc &) {
        return QStringLiteral("there was not enough memory");
    } catch (const std::system_error &error) {
        return QString::fromLocal8Bit(error.code().message());
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    return QStringLiteral("an unforeseen failure occurred");
}
