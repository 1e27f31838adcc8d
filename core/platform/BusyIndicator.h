#pragma once

// Feedback while the application works on the main thread for a while (a backup, a restore, a
// new database): the windows show a wait cursor and, when the work lasts, a progress window. The
// work marks its span with a Scope and calls pulse() now and then from its loops, which lets the
// indicator keep its window painted; pulse() costs next to nothing when no indicator is active.
// Work of several steps names each with step(). A scope marks the work of its own thread: work
// running beside it on another thread (reading a file ahead) pulses nothing, since an indicator
// paints windows.

#include <QString>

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

protected:
    virtual void begin(const QString &label) = 0;
    virtual void end() = 0;
    // The work is still going: the place to repaint a progress window.
    virtual void progressed() = 0;
    // The work has reached a step of the given label.
    virtual void stepped(const QString &label) { (void)label; }

private:
    static inline thread_local BusyIndicator *s_active = nullptr;
    int m_depth = 0;
};
