#pragma once

// The one way Velorine runs work beside the thread that asks for it. Every thread it starts is
// named (as the system shows it) and listed in the table of threads in this folder's README.
//
// When the system has no thread to spare, nothing fails and nothing ends the process: the work is
// done on the calling thread instead, before the constructor returns. Work that waits for its
// caller (a reader a few pieces ahead) cannot run to its end there; it gives `instead`, which makes
// its owner do the work in its own calls. Whatever the work (or `instead`) throws, on the thread
// or here, is kept and thrown again by join() on the joining thread, where the area turns it into
// its own error (failureDescription() gives the sentence).

#include <QString>
#include <exception>
#include <functional>
#include <thread>

class WorkerThread
{
public:
    // Starts `work` on a thread named `name`, a string literal of at most 15 characters (as the
    // system keeps them).
    // When no thread can start, runs `instead` here, or `work` itself when `instead` is empty.
    WorkerThread(const char *name, std::function<void()> work, std::function<void()> instead = {});
    // Waits for the work to end; a failure that join() did not take is dropped.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // True when a thread runs (or ran) the work; false when it was done here, through `instead`.
    bool started() const { return m_started; }

    // Waits for the work to end and throws what it threw, once.
    void join();
    // Waits for the work to end; throws nothing.
    void wait();

    // While this thread starts a thread for a WorkerThread (the system is being asked for it):
    // the name of that thread; else null. Whoever watches thread starts (the tests that make the
    // system refuse them) tells Velorine's own starts apart by it.
    static const char *startingName();

private:
    void run(const std::function<void()> &work);

    // The work stays here while the thread runs it, so that it is still at hand when the system
    // refuses the thread.
    std::function<void()> m_work;
    std::thread m_thread;
    std::exception_ptr m_failure;
    bool m_started = false;
};

// The sentence for a failure thrown by work beside the main thread (or anywhere an area turns an
// unforeseen failure into its own error): "there was not enough memory" for an allocation that
// failed, the system's reason for a system error, the message of any other exception.
QString failureDescription(const std::exception_ptr &failure);
