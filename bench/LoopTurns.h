#pragma once

// What a benchmark notes of the main thread's event loop while work goes on: the longest time the
// loop did not turn, how much of it the thread spent on a processor, and how long it waited,
// runnable, for one (as the kernel counts it in /proc/thread-self/schedstat). On a busy machine
// the rest of a pause is the machine's, not the program's.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>

#include <QObject>
#include <QTimer>

#include "platform/BusyIndicator.h"

namespace LoopTurns {

using Clock = std::chrono::steady_clock;

inline double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The processor time the calling thread has used.
inline double threadCpuMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// The time this thread has waited, runnable, for a processor, as the kernel counts it.
inline double threadQueuedMilliseconds()
{
    std::ifstream schedstat("/proc/thread-self/schedstat");
    double running = 0, queued = 0;
    schedstat >> running >> queued;
    return queued / 1e6;
}

struct Unanswered {
    // The longest time the event loop did not turn, and the most processor time the main thread
    // used between two turns (what it did itself, apart from waiting for a processor).
    double wall = 0;
    double cpu = 0;
    // Within the longest time, how long the main thread waited, runnable, for a processor.
    double queued = 0;

    // Notes a turn of the loop, `now`, after the one before at `lastTurn`.
    void turned(Clock::time_point &lastTurn, double &lastCpu, double &lastQueued)
    {
        const Clock::time_point now = Clock::now();
        const double used = threadCpuMilliseconds();
        const double waited = threadQueuedMilliseconds();
        if (milliseconds(now - lastTurn) > wall) {
            wall = milliseconds(now - lastTurn);
            queued = waited - lastQueued;
        }
        cpu = std::max(cpu, used - lastCpu);
        lastTurn = now;
        lastCpu = used;
        lastQueued = waited;
    }

    // The longest of two records.
    void keepLonger(const Unanswered &other)
    {
        if (other.wall > wall) {
            wall = other.wall;
            queued = other.queued;
        }
        cpu = std::max(cpu, other.cpu);
    }
};

// A timer asking every millisecond on the calling thread's loop while it lives, each answer noted
// in `into`, and a last turn noted at its end.
class Watch
{
public:
    explicit Watch(Unanswered &into) : m_into(into)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { turned(); });
        m_timer.start(1);
    }
    ~Watch()
    {
        m_timer.stop();
        turned();
    }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

private:
    void turned() { m_into.turned(m_lastTurn, m_lastCpu, m_lastQueued); }

    Unanswered &m_into;
    Clock::time_point m_lastTurn = Clock::now();
    double m_lastCpu = threadCpuMilliseconds();
    double m_lastQueued = threadQueuedMilliseconds();
    QTimer m_timer;
};

// Busy feedback that shows nothing: a span of it makes work beside the windows turn the loop.
class SilentBusyIndicator : public BusyIndicator
{
protected:
    void begin(const QString &) override {}
    void end() override {}
    void progressed() override {}
};

} // namespace LoopTurns
