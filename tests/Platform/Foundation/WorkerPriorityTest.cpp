#include "Platform/Foundation/WorkerPriority.h"

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/WorkPools.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace oryn {
namespace {

using namespace std::chrono_literals;

// The nice value of the process's main thread and of the calling thread, read
// straight from the kernel.
int mainThreadNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    EXPECT_EQ(errno, 0);
    return nice;
}
int callerNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    EXPECT_EQ(errno, 0);
    return nice;
}

int workerLevel()
{
    return std::min(19, mainThreadNice() + WorkerPriority::kNiceSteps);
}

struct PoolCase {
    const char* name;
    // Starts `work` on a pool thread; returns once it has run.
    std::function<void(std::function<void()> work)> runOnPool;
};

void waitFor(QFuture<void> future)
{
    future.waitForFinished();
}

void startedAndAwaited(const std::function<void(std::function<void()>)>& starter, std::function<void()> work)
{
    std::binary_semaphore ran(0);
    starter([&] {
        work();
        ran.release();
    });
    ASSERT_TRUE(ran.try_acquire_for(20s));
}

TEST(WorkerPriority, PoolWorkRunsBelowTheCallerWhoseOwnLevelStays)
{
    ASSERT_EQ(gettid(), getpid()) << "the tests run on the main thread";
    const int before = callerNice();
    const std::vector<PoolCase> cases = {
        {"run on compute", [](auto work) { waitFor(WorkPools::run(WorkPools::compute(), work)); }},
        {"run on media", [](auto work) { waitFor(WorkPools::run(WorkPools::media(), work)); }},
        {"run on long work", [](auto work) { waitFor(WorkPools::run(WorkPools::longWork(), work)); }},
        {"run on a serial queue",
         [](auto work) { waitFor(WorkPools::run(WorkPools::serial(QStringLiteral("priority-test")), work)); }},
        {"startCompute", [](auto work) { startedAndAwaited(&WorkPools::startCompute, work); }},
        {"start on media",
         [](auto work) {
             startedAndAwaited([](std::function<void()> piece) { WorkPools::start(WorkPools::media(), piece); }, work);
         }},
        {"a shared job",
         [](auto work) { JobRegistry::shared().start([work](JobContext&) { work(); }).future().waitForFinished(); }},
        {"a media job",
         [](auto work) { JobRegistry::media().start([work](JobContext&) { work(); }).future().waitForFinished(); }},
        {"a registry's own pool",
         [](auto work) {
             JobRegistry own(1);
             own.start([work](JobContext&) { work(); }).future().waitForFinished();
         }},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        int seen = -100;
        pid_t thread = 0;
        c.runOnPool([&] {
            seen = callerNice();
            thread = gettid();
        });
        EXPECT_NE(thread, gettid());
        EXPECT_EQ(seen, workerLevel());
        EXPECT_EQ(callerNice(), before);
    }
}

TEST(WorkerPriority, SharedRunsAreLoweredOnPoolThreadsButNotOnTheCallersOwn)
{
    const int before = callerNice();
    std::mutex mutex;
    std::vector<std::pair<pid_t, int>> runs;
    std::counting_semaphore<2> offCaller(0);
    const pid_t caller = gettid();
    bool callerWaited = true;
    WorkPools::shareRuns(2, [&](int) {
        {
            std::lock_guard lock(mutex);
            runs.emplace_back(gettid(), callerNice());
        }
        if (gettid() != caller) {
            offCaller.release();
        } else if (!offCaller.try_acquire_for(20s)) {
            // Held until a pool thread has taken the other run, so one surely does.
            callerWaited = false;
        }
    });
    ASSERT_TRUE(callerWaited);
    ASSERT_EQ(runs.size(), 2U);
    int onPool = 0;
    for (const auto& [thread, nice] : runs) {
        if (thread == caller) {
            EXPECT_EQ(nice, before);
        } else {
            EXPECT_EQ(nice, workerLevel());
            ++onPool;
        }
    }
    EXPECT_GE(onPool, 1);
    EXPECT_EQ(callerNice(), before);
}

TEST(WorkerPriority, LoweringIsOneLevelHoweverOftenAndWhoeverStartedTheThread)
{
    int once = -100, twice = -100, child = -100, childBefore = -100;
    std::thread worker([&] {
        WorkerPriority::lowerThisThread();
        once = callerNice();
        WorkerPriority::lowerThisThread();
        twice = callerNice();
        // A thread a worker starts inherits the worker's level and keeps it.
        std::thread inner([&] {
            childBefore = callerNice();
            WorkerPriority::lowerThisThread();
            child = callerNice();
        });
        inner.join();
    });
    worker.join();
    EXPECT_EQ(once, workerLevel());
    EXPECT_EQ(twice, workerLevel());
    EXPECT_EQ(childBefore, workerLevel());
    EXPECT_EQ(child, workerLevel());
    EXPECT_EQ(WorkerPriority::niceOfThisThread(), callerNice());
}

} // namespace
} // namespace oryn
