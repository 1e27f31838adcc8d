#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/RecordingBusyIndicator.h"

namespace {

class StepCountingBusyIndicator : public RecordingBusyIndicator
{
public:
    int steps = 0;

protected:
    void stepped(const QString &) override { ++steps; }
};

// An indicator paints windows: work that a scope marks may read ahead on another thread, whose
// pulses and steps reach no indicator, while those of the scope's own thread still do.
TEST(BusyIndicator, OnlyTheThreadOfTheScopeReachesTheIndicator)
{
    StepCountingBusyIndicator indicator;
    {
        BusyIndicator::Scope scope(&indicator, QStringLiteral("Restoring"));
        std::thread beside([] {
            for (int i = 0; i < 100; ++i)
                BusyIndicator::pulse();
            BusyIndicator::step(QStringLiteral("Reading"));
        });
        beside.join();
        EXPECT_EQ(indicator.pulses, 0);
        EXPECT_EQ(indicator.steps, 0);

        BusyIndicator::pulse();
        BusyIndicator::step(QStringLiteral("Writing"));
        EXPECT_EQ(indicator.pulses, 1);
        EXPECT_EQ(indicator.steps, 1);
    }
    EXPECT_EQ(indicator.log, (QStringList{QStringLiteral("begin Restoring"), QStringLiteral("end")}));
}

// A work beside hands calls to the thread that waits for it: each runs there, in a turn of its loop
// when it turns one (its timers answered between the calls) or in its wait when not, and what a
// call throws comes out of the work; once the wait is cancelled no call runs.
TEST(BusyIndicator, AWorkBesideHandsItsCallsToTheWaitingThread)
{
    for (const bool turningLoop : {true, false}) {
        SCOPED_TRACE(turningLoop ? "in a span" : "without one");
        ASSERT_TRUE(QCoreApplication::instance());
        RecordingBusyIndicator indicator;
        std::optional<BusyIndicator::Scope> scope;
        if (turningLoop)
            scope.emplace(&indicator, QStringLiteral("Copying"));
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start();
        const std::thread::id waiting = std::this_thread::get_id();
        int calls = 0;
        std::thread::id beside;
        EXPECT_TRUE(BusyIndicator::runBeside("test-beside", [&] {
            beside = std::this_thread::get_id();
            for (int i = 0; i < 20; ++i) {
                BusyIndicator::onWaitingThread([&] {
                    EXPECT_EQ(std::this_thread::get_id(), waiting);
                    ++calls;
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        }));
        EXPECT_NE(beside, waiting);
        EXPECT_EQ(calls, 20);
        if (turningLoop)
            EXPECT_GT(ticks, 0);
        else
            EXPECT_EQ(ticks, 0);

        EXPECT_THROW(BusyIndicator::runBeside("test-beside",
                                              [] {
                                                  BusyIndicator::onWaitingThread(
                                                      [] { throw std::runtime_error("refused"); });
                                              }),
                     std::runtime_error);

        // Cancelled from the waiting thread: the call after it does not run, nor does the work go on.
        bool ranAfter = false;
        EXPECT_FALSE(BusyIndicator::runBeside("test-beside", [&] {
            BusyIndicator::onWaitingThread([] { BusyIndicator::cancelWaits(); });
            BusyIndicator::onWaitingThread([&] { ranAfter = true; });
            ranAfter = true;
        }));
        EXPECT_FALSE(ranAfter);
    }
}

// Called on its own (no work beside), a call runs at once where it is made.
TEST(BusyIndicator, ACallOutsideAWorkBesideRunsAtOnce)
{
    int calls = 0;
    BusyIndicator::onWaitingThread([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace
