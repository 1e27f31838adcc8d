#pragma once

// A busy indicator that notes, each time it is told that work beside its thread is going on
// (BusyIndicator::runBeside), the names of the process's threads as the system shows them: work
// done beside the thread shows as a thread of its own name while the thread turns its loop.

#include <QDir>
#include <QFile>
#include <QSet>

#include "support/RecordingBusyIndicator.h"

class ThreadWatchingBusyIndicator : public RecordingBusyIndicator
{
public:
    int waits = 0;
    // The names of the threads that ran while the thread waited, turning its loop.
    QSet<QString> threadsSeen;

protected:
    void waitingBeside(bool waiting) override
    {
        m_waiting = waiting;
        if (waiting)
            ++waits;
    }
    void progressed() override
    {
        RecordingBusyIndicator::progressed();
        if (!m_waiting)
            return;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(task + QStringLiteral("/comm")));
            if (name.open(QIODevice::ReadOnly))
                threadsSeen.insert(QString::fromUtf8(name.readAll()).trimmed());
        }
    }

private:
    bool m_waiting = false;
};
