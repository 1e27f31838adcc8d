#include <gtest/gtest.h>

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

} // namespace
