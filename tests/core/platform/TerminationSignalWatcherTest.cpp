#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/TerminationSignalWatcher.h"

namespace terminationSignal {

using Handler = void (*)(int);

Handler currentHandler(int signal)
{
    struct sigaction current {
    };
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

void ignoreTheSignal(int) {}

// Puts a handler that does nothing in place of a signal's disposition for its lifetime, so that a
// signal that arrives while no watcher lives does not end the test program.
class HarmlessSignal
{
public:
    explicit HarmlessSignal(int signal) : m_signal(signal)
    {
        struct sigaction action {
        };
        action.sa_handler = ignoreTheSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &m_previous);
    }
    ~HarmlessSignal() { sigaction(m_signal, &m_previous, nullptr); }

private:
    int m_signal;
    struct sigaction m_previous {
    };
};

// Puts the dispositions of the watched signals back as they were when it was made: a watcher
// that heard a signal leaves them ignored.
class DispositionsKept
{
public:
    DispositionsKept()
    {
        for (std::size_t index = 0; index < m_kept.size(); ++index)
            sigaction(TerminationSignalWatcher::signalNumbers[index], nullptr, &m_kept[index]);
    }
    ~DispositionsKept()
    {
        for (std::size_t index = 0; index < m_kept.size(); ++index)
            sigaction(TerminationSignalWatcher::signalNumbers[index], &m_kept[index], nullptr);
    }

private:
    std::array<struct sigaction, TerminationSignalWatcher::signalNumbers.size()> m_kept = {};
};

const char *signalName(int signal)
{
    switch (signal) {
    case SIGTERM: return "TERM";
    case SIGHUP: return "HUP";
    case SIGINT: return "INT";
    }
    return "?";
}

// Every signal that ends a program and the pairs that come together (a logout sends SIGTERM and
// then SIGHUP): the watcher hears of the first once, on the next turn of the loop; whatever
// comes after it is taken and dropped, and never ends the process, also once the watcher has gone
// (the process is ending, and its end goes on after the watcher: a sender held up between the two
// signals of a pair sends the second then). A watcher that heard nothing gives the earlier
// dispositions back when it goes.
TEST(TerminationSignalWatcher, EverySignalAndPairArrivesOnceAndWhatComesAfterIsDropped)
{
    std::vector<std::vector<int>> sequences;
    for (const int signal : TerminationSignalWatcher::signalNumbers) {
        sequences.push_back({signal});
        for (const int second : TerminationSignalWatcher::signalNumbers)
            sequences.push_back({signal, second});
    }
    std::vector<Handler> before;
    for (const int signal : TerminationSignalWatcher::signalNumbers)
        before.push_back(currentHandler(signal));
    {
        const TerminationSignalWatcher unheard;
        ASSERT_TRUE(unheard.isWatching());
    }
    for (std::size_t index = 0; index < before.size(); ++index)
        EXPECT_EQ(currentHandler(TerminationSignalWatcher::signalNumbers[index]), before[index]);
    for (const std::vector<int> &sequence : sequences) {
        std::string name;
        for (const int signal : sequence)
            name += std::string(name.empty() ? "" : " then ") + signalName(signal);
        SCOPED_TRACE(name);
        const DispositionsKept kept;
        auto watcher = std::make_unique<TerminationSignalWatcher>();
        ASSERT_TRUE(watcher->isWatching());
        int received = 0;
        QObject::connect(watcher.get(), &TerminationSignalWatcher::received, [&] { ++received; });
        for (const int signal : sequence)
            ASSERT_EQ(raise(signal), 0);
        EXPECT_EQ(received, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(received, 1);
        // The same signals again, while the ending goes on.
        for (const int signal : sequence)
            ASSERT_EQ(raise(signal), 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(received, 1);
        watcher.reset();
        // Arriving now, they would end this program with their status.
        for (const int signal : TerminationSignalWatcher::signalNumbers)
            EXPECT_EQ(currentHandler(signal), SIG_IGN);
        for (const int signal : sequence)
            ASSERT_EQ(raise(signal), 0);
    }
}

// Each signal ignored when the watcher begins (as `nohup` ignores SIGHUP): it stays ignored while
// the watcher lives and after, and arriving it neither ends the process nor reaches the watcher;
// the other signals are still heard.
TEST(TerminationSignalWatcher, ASignalIgnoredAtTheStartStaysIgnored)
{
    for (const int ignored : TerminationSignalWatcher::signalNumbers) {
        SCOPED_TRACE(signalName(ignored));
        const DispositionsKept kept;
        struct sigaction ignoring {
        };
        ignoring.sa_handler = SIG_IGN;
        sigemptyset(&ignoring.sa_mask);
        struct sigaction previous {
        };
        ASSERT_EQ(sigaction(ignored, &ignoring, &previous), 0);
        {
            TerminationSignalWatcher watcher;
            ASSERT_TRUE(watcher.isWatching());
            EXPECT_EQ(currentHandler(ignored), SIG_IGN);
            int received = 0;
            QObject::connect(&watcher, &TerminationSignalWatcher::received, [&] { ++received; });
            ASSERT_EQ(raise(ignored), 0);
            QCoreApplication::processEvents();
            EXPECT_EQ(received, 0);
            const int heard = ignored == SIGTERM ? SIGINT : SIGTERM;
            EXPECT_NE(currentHandler(heard), SIG_IGN);
            ASSERT_EQ(raise(heard), 0);
            QCoreApplication::processEvents();
            EXPECT_EQ(received, 1);
        }
        EXPECT_EQ(currentHandler(ignored), SIG_IGN);
        sigaction(ignored, &previous, nullptr);
    }
}

TEST(TerminationSignalWatcher, OneWatcherAtATime)
{
    const DispositionsKept kept;
    auto watcher = std::make_unique<TerminationSignalWatcher>();
    ASSERT_TRUE(watcher->isWatching());
    int received = 0;
    QObject::connect(watcher.get(), &TerminationSignalWatcher::received, [&] { ++received; });
    // A second one watches nothing and leaves the first in place.
    {
        const TerminationSignalWatcher second;
        EXPECT_FALSE(second.isWatching());
    }
    ASSERT_EQ(raise(SIGHUP), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 1);
    watcher.reset();
    // With the first one gone, another may watch.
    const TerminationSignalWatcher again;
    EXPECT_TRUE(again.isWatching());
}

// Signals handled on another thread while watchers come and go: a handler that read the pipe's
// number before the watcher went never writes to a file that took that number since.
TEST(TerminationSignalWatcher, AHandlerOnAnotherThreadNeverWritesToADescriptorReusedAfterTheWatcher)
{
    const HarmlessSignal harmless(SIGTERM);
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("reused")));
    std::atomic<bool> stop = false;
    std::thread signalling([&stop] {
        while (!stop.load())
            raise(SIGTERM);
    });
    for (int round = 0; round < 300; ++round) {
        {
            const TerminationSignalWatcher watcher;
            ASSERT_TRUE(watcher.isWatching());
        }
        // The lowest free numbers are the pipe's.
        const int reused = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(reused, 0);
        std::this_thread::yield();
        struct stat status {
        };
        ASSERT_EQ(::fstat(reused, &status), 0);
        ::close(reused);
        ASSERT_EQ(status.st_size, 0) << "round " << round;
    }
    stop = true;
    signalling.join();
}

} // namespace terminationSignal
