#pragma once

// A busy indicator that notes, while work runs beside the thread (BusyIndicator::runBeside), the
// most the thread worked between two answers to its timer and between two signs of progress:
// processor time of the thread itself, so that a machine too busy to run it at once does not count
// (the wall-clock times are noted too).

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

#include "support/RecordingBusyIndicator.h"

class TimedBusyIndicator : public RecordingBusyIndicator
{
public:
    TimedBusyIndicator()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++ticks;
            note(m_lastTick, m_lastTickWork, longestUnanswered, longestUnansweredWall);
        });
    }
    qint64 longestQuiet = 0, longestQuietWall = 0;
    qint64 longestUnanswered = 0, longestUnansweredWall = 0;
    int ticks = 0;
    int waits = 0;

    // The processor time the calling thread has used, in milliseconds.
    static qint64 threadProcessorMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

protected:
    void waitingBeside(bool waiting) override
    {
        m_waiting = waiting;
        if (waiting) {
            ++waits;
            m_lastProgress.start();
            m_lastProgressWork = threadProcessorMilliseconds();
            m_lastTick.start();
            m_lastTickWork = m_lastProgressWork;
            m_timer.start();
        } else {
            m_timer.stop();
            note(m_lastTick, m_lastTickWork, longestUnanswered, longestUnansweredWall);
            note(m_lastProgress, m_lastProgressWork, longestQuiet, longestQuietWall);
        }
    }
    void progressed() override
    {
        RecordingBusyIndicator::progressed();
        if (m_waiting)
            note(m_lastProgress, m_lastProgressWork, longestQuiet, longestQuietWall);
    }

private:
    static void note(QElapsedTimer &last, qint64 &lastWork, qint64 &longest, qint64 &longestWall)
    {
        const qint64 work = threadProcessorMilliseconds();
        longest = std::max(longest, work - lastWork);
        longestWall = std::max(longestWall, last.restart());
        lastWork = work;
    }

    bool m_waiting = false;
    QTimer m_timer;
    QElapsedTimer m_lastProgress;
    QElapsedTimer m_lastTick;
    qint64 m_lastProgressWork = 0;
    qint64 m_lastTickWork = 0;
};
