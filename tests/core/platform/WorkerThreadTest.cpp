#include <gtest/gtest.h>

#include <new>
#include <pthread.h>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/WorkerThread.h"
#include "support/FailingThreadStarts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString currentThreadName()
{
    char name[16] = {};
    ::pthread_getname_np(::pthread_self(), name, sizeof name);
    return QString::fromLatin1(name);
}

} // namespace

// The work runs on a thread of its own, under its name; without a thread to spare it runs here,
// before the constructor returns, or what stands for it does.
TEST(WorkerThread, RunsTheWorkOnANamedThreadOrHereWhenNoThreadCanStart)
{
    const std::thread::id here = std::this_thread::get_id();
    {
        std::thread::id ranOn;
        QString name;
        WorkerThread thread("test-work", [&] {
            ranOn = std::this_thread::get_id();
            name = currentThreadName();
        });
        thread.join();
        EXPECT_TRUE(thread.started());
        EXPECT_NE(ranOn, here);
        EXPECT_EQ(name, u"test-work"_s);
    }
    {
        const FailingThreadStarts failing(1);
        std::thread::id ranOn;
        const WorkerThread thread("test-work", [&] { ranOn = std::this_thread::get_id(); });
        EXPECT_FALSE(thread.started());
        EXPECT_EQ(ranOn, here);
        EXPECT_EQ(failing.failed(), QStringList{u"test-work"_s});
    }
    {
        const FailingThreadStarts failing(1);
        bool worked = false;
        bool stoodIn = false;
        const WorkerThread thread(
            "test-work", [&] { worked = true; }, [&] { stoodIn = true; });
        EXPECT_FALSE(worked);
        EXPECT_TRUE(stoodIn);
    }
}

// Starts are counted from the failing starts' making: from the second on, the first starts and
// every later one is refused, whichever thread asks. Threads started otherwise are not counted.
TEST(WorkerThread, TheSystemRefusesStartsFromTheOneNamedOnAndEveryStartAskedForIsRecorded)
{
    const FailingThreadStarts failing(2);
    bool other = false;
    std::thread([&] { other = true; }).join();
    EXPECT_TRUE(other);
    std::optional<bool> innerStarted;
    WorkerThread outer("test-outer", [&] {
        const WorkerThread inner("test-inner", [] {});
        innerStarted = inner.started();
    });
    outer.join();
    EXPECT_TRUE(outer.started());
    EXPECT_EQ(innerStarted, std::optional<bool>(false));
    const WorkerThread third("test-third", [] {});
    EXPECT_FALSE(third.started());
    EXPECT_EQ(failing.asked(), (QStringList{u"test-outer"_s, u"test-inner"_s, u"test-third"_s}));
    EXPECT_EQ(failing.failed(), (QStringList{u"test-inner"_s, u"test-third"_s}));
}

// What the work throws comes out of join() on the joining thread, once, wherever the work ran;
// a failure nobody joins for is dropped.
TEST(WorkerThread, JoinThrowsWhatTheWorkThrewWhereverItRan)
{
    for (const int firstFailing : {0, 1}) {
        SCOPED_TRACE(firstFailing);
        std::optional<FailingThreadStarts> failing;
        if (firstFailing > 0)
            failing.emplace(firstFailing);
        WorkerThread thread("test-work", [] { throw std::runtime_error("refused"); });
        EXPECT_EQ(thread.started(), firstFailing == 0);
        EXPECT_THROW(thread.join(), std::runtime_error);
        EXPECT_NO_THROW(thread.join());
        // What stands for the work fails the same way.
        WorkerThread standIn(
            "test-work", [] {}, [] { throw std::runtime_error("refused"); });
        if (!standIn.started()) {
            EXPECT_THROW(standIn.join(), std::runtime_error);
        }
        const WorkerThread unjoined("test-work", [] { throw std::runtime_error("dropped"); });
    }
}

TEST(WorkerThread, AFailureIsDescribedInASentence)
{
    const struct {
        std::exception_ptr failure;
        QString description;
    } cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), u"there was not enough memory"_s},
        {std::make_exception_ptr(
             std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
         u"Resource temporarily unavailable"_s},
        {std::make_exception_ptr(std::runtime_error("the disk went away")), u"the disk went away"_s},
        {std::make_exception_ptr(42), u"an unforeseen failure occurred"_s},
        {nullptr, u"an unforeseen failure occurred"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureDescription(c.failure), c.description);
}
