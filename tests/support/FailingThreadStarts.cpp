#include "support/FailingThreadStarts.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>

#include "platform/WorkerThread.h"

namespace {

// The state of the FailingThreadStarts that lives, if any. Other starts only read `active`.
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

// True when the living FailingThreadStarts refuses the start WorkerThread makes on this thread;
// counts and records it.
bool refused()
{
    StartFailures &failures = startFailures();
    const char *name = WorkerThread::startingName();
    if (!name || !failures.active.load())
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

// Every thread the test program starts, std::thread's included, is asked for here first; the ones
// not refused go on to the next pthread_create (the sanitizers' or the C library's).
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument)
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (refused())
        return EAGAIN;
    return next(thread, attributes, start, argument);
}

FailingThreadStarts::FailingThreadStarts(int firstFailing)
{
    StartFailures &failures = startFailures();
    const std::lock_guard lock(failures.mutex);
    failures.firstFailing = firstFailing;
    failures.count = 0;
    failures.asked.clear();
    failures.failed.clear();
    failures.active = true;
}

FailingThreadStarts::~FailingThreadStarts()
{
    startFailures().active = false;
}

QStringList FailingThreadStarts::asked() const
{
    StartFailures &failures = startFailures();
    const std::lock_guard lock(failures.mutex);
    return failures.asked;
}

QStringList FailingThreadStarts::failed() const
{
    StartFailures &failures = startFailures();
    const std::lock_guard lock(failures.mutex);
    return failures.failed;
}
