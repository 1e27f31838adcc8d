#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>
#include <memory>

#include "platform/TerminationSignalWatcher.h"

namespace terminationSignal {

void (*currentHandler())(int)
{
    struct sigaction current {
    };
    sigaction(SIGTERM, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignalWatcher, SignalsArriveAsOneEventOnTheNextTurnAndTheOldDispositionComesBack)
{
    const auto before = currentHandler();
    auto watcher = std::make_unique<TerminationSignalWatcher>();
    ASSERT_TRUE(watcher->isWatching());
    int received = 0;
    QObject::connect(watcher.get(), &TerminationSignalWatcher::received, [&] { ++received; });

    // Two signals before the loop turns: the process goes on, and hears of them once.
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(received, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 1);
    ASSERT_EQ(raise(SIGTERM), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 2);

    // One watcher at a time: a second one watches nothing and leaves the first in place.
    {
        const TerminationSignalWatcher second;
        EXPECT_FALSE(second.isWatching());
    }
    ASSERT_EQ(raise(SIGTERM), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 3);

    watcher.reset();
    EXPECT_EQ(currentHandler(), before);
    // With the first one gone, another may watch.
    const TerminationSignalWatcher again;
    EXPECT_TRUE(again.isWatching());
}

} // namespace terminationSignal
