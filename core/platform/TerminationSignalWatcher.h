#pragma once

// Brings the signals that ask a program to end into the event loop: SIGTERM (what a logout sends
// where the desktop does not speak the session protocol, and what `kill` sends), SIGHUP (the
// terminal the application was started from was closed; logind sends it after SIGTERM at logout)
// and SIGINT (Ctrl+C in that terminal). While a watcher lives none of them ends the process at
// once: the handler only writes a byte to a pipe, and the watcher emits received() on its own
// thread's next turn, where the application can settle its work and end. A signal that was
// ignored when the watcher began (`nohup` ignores SIGHUP) is left ignored. One watcher at a time;
// when it goes, the signals' earlier dispositions come back, unless it has heard one: the process
// is then ending, and they stay ignored until it has ended.

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // The signals watched.
    static constexpr std::array<int, 3> signalNumbers{SIGTERM, SIGHUP, SIGINT};

    explicit TerminationSignalWatcher(QObject *parent = nullptr);
    ~TerminationSignalWatcher() override;

    // False when the pipe or the handlers could not be set up (or another watcher lives): the
    // signals then end the process as they did before.
    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // Once in the watcher's life, at the first turn of the event loop that finds one of the
    // signals arrived. Whatever comes after it (the same signal again, another of them) is taken
    // and dropped, so that it cannot cut short the ending the first one began; so is what comes
    // after the watcher itself has gone.
    void received();

private:
    void drain();
    void restoreDispositions(std::size_t count);

    int m_readEnd = -1;
    int m_writeEnd = -1;
    bool m_received = false;
    QSocketNotifier *m_notifier = nullptr;
    std::array<struct sigaction, signalNumbers.size()> m_previous = {};
    // Which signals have the watcher's handler (those not ignored when it began).
    std::array<bool, signalNumbers.size()> m_installed = {};
};
