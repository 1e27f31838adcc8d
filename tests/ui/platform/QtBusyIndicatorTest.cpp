#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QLabel>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <stdexcept>

#include "platform/QtBusyIndicator.h"

namespace {

TEST(QtBusyIndicatorTest, WaitCursorAtOnceProgressWindowAfterHalfASecondAndNoTimersMeanwhile)
{
    QMainWindow window;
    window.show();
    QtBusyIndicator indicator([&window]() -> QWidget * { return &window; });
    bool timerFired = false;
    QTimer::singleShot(1, [&] { timerFired = true; });
    {
        BusyIndicator::Scope busy(&indicator, QStringLiteral("Backing up the database…"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        BusyIndicator::pulse();
        EXPECT_EQ(indicator.progressWindow(), nullptr);

        QThread::msleep(QtBusyIndicator::progressWindowDelayMilliseconds + 50);
        BusyIndicator::pulse();
        QProgressDialog *progress = indicator.progressWindow();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        EXPECT_EQ(progress->parentWidget(), &window);
        EXPECT_EQ(progress->labelText(), QStringLiteral("Backing up the database…"));
        // The work cannot stop half-way: there is no Cancel button.
        EXPECT_TRUE(progress->findChildren<QPushButton *>().isEmpty());

        // A nested span keeps the outer window and label.
        {
            BusyIndicator::Scope inner(&indicator, QStringLiteral("Inner"));
            QThread::msleep(60);
            BusyIndicator::pulse();
            EXPECT_EQ(indicator.progressWindow(), progress);
        }
        EXPECT_NE(indicator.progressWindow(), nullptr);
        // Only painting runs while the work goes on: timers wait for the event loop.
        EXPECT_FALSE(timerFired);
    }
    EXPECT_EQ(indicator.progressWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Outside any span a pulse does nothing.
    BusyIndicator::pulse();
    EXPECT_EQ(indicator.progressWindow(), nullptr);
    QTRY_VERIFY(timerFired);
}

TEST(QtBusyIndicatorTest, AStepIsShownInPlaceOfTheLabelUntilTheSpanEnds)
{
    // As at start-up: no window yet to sit over.
    QtBusyIndicator indicator([]() -> QWidget * { return nullptr; });
    {
        BusyIndicator::Scope busy(&indicator, QStringLiteral("Opening the Velorine database…"));
        // A step named before the progress window appears is what the window shows.
        BusyIndicator::step(QStringLiteral("Making a safety backup of the current records…"));
        QThread::msleep(QtBusyIndicator::progressWindowDelayMilliseconds + 50);
        BusyIndicator::pulse();
        QProgressDialog *progress = indicator.progressWindow();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(progress->labelText(), QStringLiteral("Making a safety backup of the current records…"));
        BusyIndicator::step(QStringLiteral("Restoring the backup…"));
        EXPECT_EQ(progress->labelText(), QStringLiteral("Restoring the backup…"));
    }
    // The next span shows its own label; outside a span a step does nothing.
    BusyIndicator::step(QStringLiteral("Nowhere"));
    {
        BusyIndicator::Scope busy(&indicator, QStringLiteral("Backing up the database…"));
        QThread::msleep(QtBusyIndicator::progressWindowDelayMilliseconds + 50);
        BusyIndicator::pulse();
        ASSERT_NE(indicator.progressWindow(), nullptr);
        EXPECT_EQ(indicator.progressWindow()->labelText(), QStringLiteral("Backing up the database…"));
    }
}

// Work beside the windows: the event loop turns (timers run), the progress window comes after half
// a second and its bar moves every frame, nothing the user does closes it, and an application that
// ends cancels the work at its next pulse.
TEST(QtBusyIndicatorTest, WorkBesideTheWindowsLeavesTheLoopTurningAndTheProgressMoving)
{
    QMainWindow window;
    window.show();
    QtBusyIndicator indicator([&window]() -> QWidget * { return &window; });
    std::atomic<bool> stop{false};
    std::atomic<int> pulses{0};
    const auto pulseUntilStopped = [&stop, &pulses] {
        for (int i = 0; i < 2000 && !stop; ++i) {
            BusyIndicator::pulse();
            ++pulses;
            QThread::msleep(5);
        }
    };
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(10);
    std::optional<int> firstValue;
    std::optional<int> laterValue;
    bool stillShownAfterEscapeAndClose = false;
    QTimer::singleShot(QtBusyIndicator::progressWindowDelayMilliseconds + 150, [&] {
        QProgressDialog *progress = indicator.progressWindow();
        if (!progress)
            return;
        firstValue = progress->findChild<QProgressBar *>()->value();
        QTest::keyClick(progress, Qt::Key_Escape);
        progress->close();
        stillShownAfterEscapeAndClose = progress->isVisible();
    });
    QTimer::singleShot(QtBusyIndicator::progressWindowDelayMilliseconds + 450, [&] {
        if (QProgressDialog *progress = indicator.progressWindow()) {
            laterValue = progress->findChild<QProgressBar *>()->value();
            progress->grab().save(QDir::temp().filePath(QStringLiteral("velorine-work-beside-progress.png")));
        }
        stop = true;
    });
    {
        BusyIndicator::Scope busy(&indicator, QStringLiteral("Backing up the database…"));
        EXPECT_TRUE(BusyIndicator::runBeside("test-beside", pulseUntilStopped));
        EXPECT_GT(ticks, 1);
    }
    EXPECT_TRUE(stop);
    ASSERT_TRUE(firstValue && laterValue);
    EXPECT_NE(*firstValue, *laterValue);
    EXPECT_TRUE(stillShownAfterEscapeAndClose);
    EXPECT_EQ(indicator.progressWindow(), nullptr);

    // Cancelled: the work stops at its next pulse, and the wait says so.
    stop = false;
    pulses = 0;
    QTimer::singleShot(100, [] { BusyIndicator::cancelWaits(); });
    {
        BusyIndicator::Scope busy(&indicator, QStringLiteral("Backing up the database…"));
        EXPECT_FALSE(BusyIndicator::runBeside("test-beside", pulseUntilStopped));
        // It did not run to its own end.
        EXPECT_LT(pulses, 2000);
        EXPECT_FALSE(stop);
    }
    // A failure of the work comes out of the wait.
    {
        BusyIndicator::Scope busy(&indicator, QStringLiteral("Backing up the database…"));
        EXPECT_THROW(BusyIndicator::runBeside("test-beside", [] { throw std::runtime_error("refused"); }),
                     std::runtime_error);
    }
}

TEST(QtBusyIndicatorTest, ANullIndicatorMakesAScopeThatDoesNothing)
{
    {
        BusyIndicator::Scope busy(nullptr, QStringLiteral("Nothing"));
        BusyIndicator::pulse();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
