#pragma once

// Brings SIGTERM (what a logout sends where the desktop does not speak the session protocol, and
// what `kill` sends) into the event loop. While a watcher lives the signal no longer ends the
// process at once: its handler only writes a byte to a pipe, and the watcher emits received() on
// its own thread's next turn, where the application can settle its work and end. One watcher at a
// time; when it goes, the signal's earlier disposition comes back.

#include <QObject>
#include <csignal>

class QSocketNotifier;

class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignalWatcher(QObject *parent = nullptr);
    ~TerminationSignalWatcher() override;

    // False when the pipe or the handler could not be set up (or another watcher lives): the
    // signal then ends the process as it did before.
    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // Once per turn of the event loop that finds the signal arrived, however often it came.
    void received();

private:
    void drain();

    int m_readEnd = -1;
    int m_writeEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous = {};
};
