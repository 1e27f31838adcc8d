// The waits of BusyIndicator::runBeside, apart from the indicator itself: they need threads, which
// the programs that compile the indicator alone (the workbook reader's) have none of.

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/BusyIndicator.h"
#include "platform/WorkerThread.h"

namespace {

// What a cancelled work's pulse throws, to leave the work from wherever it is.
struct WaitCancelled {
};

// The calls a work beside hands to the thread that waits for it (onWaitingThread), one at a time,
// and the work's end.
struct Handoff {
    std::mutex mutex;
    std::condition_variable changed;
    // The call waiting to be run, and whether the last one has run (with what it threw).
    const std::function<void()> *call = nullptr;
    bool served = false;
    std::exception_ptr failure;
    bool done = false;
    // The loop the waiting thread turns, while it turns it: a call handed over is posted to it.
    QEventLoop *loop = nullptr;
};

// A wait of runBeside on the thread that asked for the work.
struct Wait {
    std::atomic<bool> cancelled{false};
    QEventLoop *loop = nullptr;
    Handoff handoff;
};

thread_local std::vector<Wait *> t_waits;
// On the thread of a work beside: the wait of the thread that asked for it.
thread_local Wait *t_waitedBy = nullptr;

// On the waiting thread: runs the call handed over, if any (refused once the wait is cancelled).
void serve(Wait &wait)
{
    Handoff &handoff = wait.handoff;
    std::unique_lock lock(handoff.mutex);
    const std::function<void()> *call = std::exchange(handoff.call, nullptr);
    if (!call)
        return;
    lock.unlock();
    std::exception_ptr failure;
    if (wait.cancelled) {
        failure = std::make_exception_ptr(WaitCancelled());
    } else {
        try {
            (*call)();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    lock.lock();
    handoff.failure = failure;
    handoff.served = true;
    handoff.changed.notify_all();
}

// On the waiting thread: waits for the work to end, running the calls it hands over meanwhile.
void serveUntilDone(Wait &wait)
{
    Handoff &handoff = wait.handoff;
    for (;;) {
        {
            std::unique_lock lock(handoff.mutex);
            handoff.changed.wait(lock, [&handoff] { return handoff.done || handoff.call; });
            if (!handoff.call)
                return;
        }
        serve(wait);
    }
}

} // namespace

// The indicator active on the thread of a work beside: its pulses end the work once the wait for it
// is cancelled. Work done on the waiting thread itself (no thread to spare) pulses and names its
// steps on that thread's indicator too, as it would without a wait.
class BusyIndicator::Cancellation : public BusyIndicator
{
public:
    Cancellation(const std::atomic<bool> &cancelled, BusyIndicator *here) : m_cancelled(cancelled), m_here(here) {}

protected:
    void begin(const QString &) override {}
    void end() override {}
    void progressed() override
    {
        if (m_cancelled.load(std::memory_order_relaxed))
            throw WaitCancelled();
        if (m_here)
            m_here->progressed();
    }
    void stepped(const QString &label) override
    {
        if (m_here)
            m_here->stepped(label);
    }

private:
    const std::atomic<bool> &m_cancelled;
    BusyIndicator *m_here;
};

bool BusyIndicator::runBeside(const char *threadName, const std::function<void()> &work)
{
    Wait wait;
    t_waits.push_back(&wait);
    const auto forget = qScopeGuard([&wait] { std::erase(t_waits, &wait); });
    BusyIndicator *indicator = s_active;
    const bool turnLoop = indicator && QCoreApplication::instance();
    std::atomic<bool> done{false};
    QEventLoop loop;
    const std::thread::id waiting = std::this_thread::get_id();
    const auto body = [&] {
        // Calls handed over from the work's own thread go to the waiting thread; done here, for
        // want of a thread, they run at once.
        Wait *const outer = std::exchange(t_waitedBy, std::this_thread::get_id() == waiting ? nullptr : &wait);
        const auto finished = qScopeGuard([&] {
            t_waitedBy = outer;
            {
                const std::lock_guard lock(wait.handoff.mutex);
                wait.handoff.done = true;
            }
            wait.handoff.changed.notify_all();
            done = true;
            if (turnLoop)
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        Cancellation cancellation(wait.cancelled, std::this_thread::get_id() == waiting ? indicator : nullptr);
        const Scope scope(&cancellation, {});
        work();
    };
    WorkerThread thread(threadName, body);
    if (turnLoop && !done) {
        indicator->waitingBeside(true);
        wait.loop = &loop;
        QTimer frames;
        frames.setInterval(frameMilliseconds);
        QObject::connect(&frames, &QTimer::timeout, [indicator] { indicator->progressed(); });
        indicator->progressed();
        frames.start();
        {
            const std::lock_guard lock(wait.handoff.mutex);
            wait.handoff.loop = &loop;
        }
        // A call handed over before the loop was known is run in its first turn.
        QMetaObject::invokeMethod(&loop, [&wait] { serve(wait); }, Qt::QueuedConnection);
        // Input waits for the work's end: the work runs on what the windows showed when it began.
        if (!wait.cancelled)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        {
            const std::lock_guard lock(wait.handoff.mutex);
            wait.handoff.loop = nullptr;
        }
        frames.stop();
        wait.loop = nullptr;
        indicator->waitingBeside(false);
        // A loop left before the work ended (the application quitting) cancels the work.
        if (!done)
            wait.cancelled = true;
    }
    serveUntilDone(wait);
    if (wait.cancelled) {
        thread.wait();
        return false;
    }
    thread.join();
    return true;
}

void BusyIndicator::onWaitingThread(const std::function<void()> &call)
{
    Wait *const wait = t_waitedBy;
    if (!wait) {
        call();
        return;
    }
    // A cancelled wait stops the work here.
    pulse();
    Handoff &handoff = wait->handoff;
    std::unique_lock lock(handoff.mutex);
    handoff.call = &call;
    handoff.served = false;
    if (handoff.loop)
        QMetaObject::invokeMethod(handoff.loop, [wait] { serve(*wait); }, Qt::QueuedConnection);
    handoff.changed.notify_all();
    handoff.changed.wait(lock, [&handoff] { return handoff.served; });
    if (handoff.failure)
        std::rethrow_exception(std::exchange(handoff.failure, nullptr));
}

void BusyIndicator::cancelWaits()
{
    for (Wait *wait : t_waits) {
        wait->cancelled = true;
        if (wait->loop)
            wait->loop->quit();
    }
}
