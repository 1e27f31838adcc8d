#include "platform/WorkerThread.h"

#include <atomic>
#include <mutex>
#include <new>
#include <pthread.h>
#include <system_error>

namespace {

// The state of the FailingStarts that lives, if any. Ordinary runs only read `active`.
struct StartFailures {
    std::atomic<bool> active = false;
    std::mutex mutex;
    int firstFailing = 0;
    int count = 0;
    QStringList asked;
    QStringList failed;
};

StartFailures &startFailures()
{
    static StartFailures failures;
    return failures;
}

// True when the FailingStarts that lives makes this start fail; counts and records it.
bool startFailsForTesting(const char *name)
{
    StartFailures &failures = startFailures();
    if (!failures.active.load())
        return false;
    const std::lock_guard lock(failures.mutex);
    const QString named = QString::fromLatin1(name);
    failures.asked.append(named);
    if (++failures.count < failures.firstFailing)
        return false;
    failures.failed.append(named);
    return true;
}

} // namespace

WorkerThread::WorkerThread(const char *name, std::function<void()> work, std::function<void()> instead)
{
    try {
        // A start the tests make fail takes the path a real one that fails takes.
        if (startFailsForTesting(name))
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        m_thread = std::thread([this, name, work = std::move(work)] {
            ::pthread_setname_np(::pthread_self(), name);
            run(work);
        });
        m_started = true;
        return;
    } catch (const std::system_error &) {
        // No thread to spare: the work, or what stands for it, is done here.
    } catch (const std::bad_alloc &) {
        // No memory for the thread's own state: the same.
    }
    run(instead ? instead : work);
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

WorkerThread::FailingStarts::FailingStarts(int firstFailing)
{
    StartFailures &failures = startFailures();
    const std::lock_guard lock(failures.mutex);
    failures.firstFailing = firstFailing;
    failures.count = 0;
    failures.asked.clear();
    failures.failed.clear();
    failures.active = true;
}

WorkerThread::FailingStarts::~FailingStarts()
{
    startFailures().active = false;
}

QStringList WorkerThread::FailingStarts::asked() const
{
    StartFailures &failures = startFailures();
    const std::lock_guard lock(failures.mutex);
    return failures.asked;
}

QStringList WorkerThread::FailingStarts::failed() const
{
    StartFailures &failures = startFailures();
    const std::lock_guard lock(failures.mutex);
    return failures.failed;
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
