#pragma once

// Makes the system refuse the threads Velorine starts, as when it has none to spare: while a
// FailingThreadStarts lives, the test program's own pthread_create (which stands before the C
// library's, FailingThreadStarts.cpp) answers EAGAIN to the start numbered `firstFailing` (1 is
// the very next one) and every start after it, counted from its making, so that std::thread
// throws as it does when the system refuses. Only the starts WorkerThread asks for are counted
// and refused (it names them while it asks); every other thread of the test program starts. It
// records the name of every start asked for meanwhile, from any thread. Tests make one at a time.

#include <QStringList>

class FailingThreadStarts
{
public:
    explicit FailingThreadStarts(int firstFailing);
    ~FailingThreadStarts();
    FailingThreadStarts(const FailingThreadStarts &) = delete;
    FailingThreadStarts &operator=(const FailingThreadStarts &) = delete;

    // The names of the starts asked for so far, in order; and of those the system refused.
    QStringList asked() const;
    QStringList failed() const;
};
