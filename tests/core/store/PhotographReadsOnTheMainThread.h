#pragma once

// Counts the photographs read from a store file on the application's main thread (the window's
// thread), as the store's own read notes each one on the thread that reads it: a test that draws
// stored photographs asserts the count stays at none. One counts at a time, for as long as it
// lives.

#include <QCoreApplication>
#include <QThread>
#include <atomic>

#include "store/RecordStore.h"

class PhotographReadsOnTheMainThread
{
public:
    PhotographReadsOnTheMainThread()
    {
        RecordStore::setPhotographReadWatcherForTesting([this] {
            const QCoreApplication *application = QCoreApplication::instance();
            (application && QThread::currentThread() == application->thread() ? m_onTheMainThread : m_beside) += 1;
        });
    }
    ~PhotographReadsOnTheMainThread() { RecordStore::setPhotographReadWatcherForTesting({}); }
    PhotographReadsOnTheMainThread(const PhotographReadsOnTheMainThread &) = delete;
    PhotographReadsOnTheMainThread &operator=(const PhotographReadsOnTheMainThread &) = delete;

    // The photographs read on the main thread, and on any other, since this began counting.
    int onTheMainThread() const { return m_onTheMainThread; }
    int beside() const { return m_beside; }

private:
    std::atomic<int> m_onTheMainThread{0};
    std::atomic<int> m_beside{0};
};
