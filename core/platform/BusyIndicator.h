#pragma once

// Feedback while the application works on the main thread for a while (a backup, a restore, a
// new database): the windows show a wait cursor and, when the work lasts, a progress window. The
// work marks its span with a Scope and calls pulse() now and then from its loops, which lets the
// indicator keep its window painted; pulse() costs next to nothing when no indicator is active.
// Work of several steps names each with step(). A scope marks the work of its own thread: work
// running beside it on another thread (reading a file ahead) pulses nothing, since an indicator
// paints windows.
//
// Work that may last long on a real store runs beside the thread of the windows (runBeside): that
// thread then turns its event loop, so that the windows repaint every frame and the application
// answers, while no user input reaches a window (what was modal stays modal).

#include <QString>
#include <atomic>
#include <functional>

class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;

    // Marks a span of work on an indicator; a null indicator makes a scope that does nothing.
    // Scopes may nest: the outermost label is the one shown.
    class Scope
    {
    public:
        Scope(BusyIndicator *indicator, const QString &label);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        BusyIndicator *m_indicator;
        BusyIndicator *m_previous;
    };

    // Called by long loops; forwards to the active indicator, if any.
    static void pulse()
    {
        if (s_active)
            s_active->progressed();
    }

    // Names the step the work has reached: the active indicator, if any, shows it in place of its
    // span's label until the next step or the end of the span.
    static void step(const QString &label)
    {
        if (s_active)
            s_active->stepped(label);
    }

    // Runs `work` on a thread of its own named `threadName` (a string literal of at most 15
    // characters; see WorkerThread) and returns when it has ended. When a scope is active on the
    // calling thread, that thread turns its event loop meanwhile, user input excluded (painting,
    // timers, the window system and calls posted run), and the active indicator is told the work
    // is going on every frame (progressed()); without one the calling thread only waits. Without
    // a thread to spare the work runs here. What the work throws is thrown here.
    // The work's own pulse() calls are where it stops when the wait is cancelled (cancelWaits()):
    // runBeside then returns false once the work has ended, whatever it threw meanwhile. True when
    // the work ran to its end.
    static bool runBeside(const char *threadName, const std::function<void()> &work);
    // Called by a work that runBeside runs: runs `call` on the thread that waits for the work, in a
    // turn of its event loop (or, where that thread does not turn its loop, in its wait), and
    // returns when it has run, throwing what it threw. It is how such a work reaches what lives on
    // that thread only (the records), a bounded piece at a time, while the windows still repaint
    // between the pieces. Once the wait is cancelled the call is not run: the work stops here as
    // at a pulse(). Anywhere else (no work beside, or a work done on the waiting thread itself for
    // want of a thread) `call` runs at once.
    static void onWaitingThread(const std::function<void()> &call);
    // Cancels every runBeside() waiting on this thread: each work stops at its next pulse() and its
    // wait returns false. For an application that is ending.
    static void cancelWaits();
    // The milliseconds between two progressed() calls while runBeside() waits: one frame.
    static constexpr int frameMilliseconds = 16;

protected:
    // The calling thread has begun (true) or ended (false) turning its event loop for work
    // beside it: the indicator paints in that loop then, and must not turn the loop itself.
    virtual void waitingBeside(bool waiting) { (void)waiting; }
    virtual void begin(const QString &label) = 0;
    virtual void end() = 0;
    // The work is still going: the place to repaint a progress window.
    virtual void progressed() = 0;
    // The work has reached a step of the given label.
    virtual void stepped(const QString &label) { (void)label; }

private:
    class Cancellation;
    static inline thread_local BusyIndicator *s_active = nullptr;
    int m_depth = 0;
};
