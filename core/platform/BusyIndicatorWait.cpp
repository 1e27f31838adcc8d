// The waits of BusyIndicator::runBeside, apart from the indicator itself: they need threads, which
// the programs that compile the indicator alone (the workbook reader's) have none of.

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <thread>
#include <vector>

#include "platform/BusyIndicator.h"
#include "platform/WorkerThread.h"

namespace {

// What a cancelled work's pulse throws, to leave the work from wherever it is.
struct WaitCancelled {
};

// A wait of runBeside on the thread that asked for the work.
struct Wait {
    std::atomic<bool> cancelled{false};
    QEventLoop *loop = nullptr;
};

thread_local std::vector<Wait *> t_waits;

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
        const auto finished = qScopeGuard([&] {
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
        // Input waits for the work's end: the work runs on what the windows showed when it began.
        if (!wait.cancelled)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        frames.stop();
        wait.loop = nullptr;
        indicator->waitingBeside(false);
        // A loop left before the work ended (the application quitting) cancels the work.
        if (!done)
            wait.cancelled = true;
    }
    if (wait.cancelled) {
        thread.wait();
        return false;
    }
    thread.join();
    return true;
}

void BusyIndicator::cancelWaits()
{
    for (Wait *wait : t_waits) {
        wait->cancelled = true;
        if (wait->loop)
            wait->loop->quit();
    }
}
