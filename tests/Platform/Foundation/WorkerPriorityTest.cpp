#include "Platform/Foundation/WorkerPriority.h"

#include "Platform/Foundation/DirectWork.h"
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
    return std::min(19, mainThreadNice() + WorkerPriority::loweredSteps());
}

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

// A job of `kind` on the application's registry; returns the level it ran at.
int levelOfJob(WorkerPriority::WorkKind kind)
{
    int seen = -100;
    auto context = std::make_shared<JobContext>();
    context->setKind(kind);
    JobRegistry::shared().start([&](JobContext&) { seen = callerNice(); }, context).future().waitForFinished();
    return seen;
}

// Only background work runs below the main thread: the viewer and the export
// someone started keep its level, so other programs take no more than their share
// from them.
TEST(WorkerPriority, OnlyBackgroundKindsOfWorkRunLowered)
{
    using WorkerPriority::WorkKind;
    struct KindCase {
        WorkKind kind;
        const char* name;
        bool lowered;
    };
    const KindCase kinds[] = {
        {WorkKind::viewer, "viewer", false},
        {WorkKind::directExport, "direct export", false},
        {WorkKind::analysis, "analysis", true},
        {WorkKind::proxy, "proxy", true},
        {WorkKind::queuedExport, "queued export", true},
    };
    const int main = mainThreadNice();
    // Twice round: threads that ran background jobs first are not the ones
    // foreground jobs run on afterwards.
    for (int round = 0; round < 2; ++round)
        for (const KindCase& k : kinds) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(WorkerPriority::runsLowered(k.kind), k.lowered);
            EXPECT_EQ(WorkerPriority::niceStepsFor(k.kind), k.lowered ? WorkerPriority::kNiceSteps : 0);
            EXPECT_EQ(levelOfJob(k.kind), k.lowered ? workerLevel() : main);
        }
    // A job that says nothing of its kind is background work.
    EXPECT_EQ(JobContext().kind(), WorkKind::analysis);
}

// What a thread asks of the shared pools runs at that thread's level: the main
// thread's pieces (the viewer's drawing and decoding) at the main level, those of a
// background job lowered; the pools that only serve background work (media,
// serial queues, a registry's own) always lowered. The caller's own level stays.
TEST(WorkerPriority, PoolWorkRunsAtTheLevelOfWhoAskedForIt)
{
    ASSERT_EQ(gettid(), getpid()) << "the tests run on the main thread";
    const int before = callerNice();
    struct PoolCase {
        const char* name;
        bool followsCaller; ///< at the caller's level; else always lowered
        // Starts `work` on a pool thread; returns once it has run.
        std::function<void(std::function<void()> work)> runOnPool;
    };
    const std::vector<PoolCase> cases = {
        {"run on compute", true, [](auto work) { waitFor(DirectWork::run(DirectWork::compute(), work)); }},
        {"run on long work", true, [](auto work) { waitFor(DirectWork::run(DirectWork::longWork(), work)); }},
        {"startCompute", true, [](auto work) { startedAndAwaited(&DirectWork::startCompute, work); }},
        {"run on media", false, [](auto work) { waitFor(DirectWork::run(DirectWork::media(), work)); }},
        {"run on a serial queue", false,
         [](auto work) { waitFor(DirectWork::run(DirectWork::serial(QStringLiteral("priority-test")), work)); }},
        {"start on media", false,
         [](auto work) {
             startedAndAwaited([](std::function<void()> piece) { DirectWork::start(DirectWork::media(), piece); },
                               work);
         }},
        {"a shared job", false,
         [](auto work) { JobRegistry::shared().start([work](JobContext&) { work(); }).future().waitForFinished(); }},
        {"a media job", false,
         [](auto work) { JobRegistry::media().start([work](JobContext&) { work(); }).future().waitForFinished(); }},
        {"a registry's own pool", false,
         [](auto work) {
             JobRegistry own(1);
             own.start([work](JobContext&) { work(); }).future().waitForFinished();
         }},
    };
    for (const bool fromBackground : {false, true, false}) {
        for (const PoolCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromBackground ? " from a background job" : " from the main thread"));
            int seen = -100, asker = -100;
            pid_t thread = 0, askingThread = 0;
            const auto ask = [&] {
                asker = callerNice();
                askingThread = gettid();
                c.runOnPool([&] {
                    seen = callerNice();
                    thread = gettid();
                });
            };
            if (fromBackground)
                JobRegistry::shared().start([&](JobContext&) { ask(); }).future().waitForFinished();
            else
                ask();
            EXPECT_NE(thread, askingThread);
            EXPECT_EQ(seen, c.followsCaller ? asker : workerLevel());
            EXPECT_EQ(asker, fromBackground ? workerLevel() : before);
        }
    }
    EXPECT_EQ(callerNice(), before);
}

// Runs shared out by `shareRuns` take the caller's level, on its own thread and on
// the pool's alike.
TEST(WorkerPriority, SharedRunsTakeTheCallersLevel)
{
    const auto levelsOfSharedRuns = [] {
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
        EXPECT_TRUE(callerWaited);
        int onPool = 0;
        for (const auto& [thread, nice] : runs) {
            EXPECT_EQ(nice, callerNice()) << (thread == caller ? "on the caller" : "on the pool");
            onPool += thread != caller ? 1 : 0;
        }
        EXPECT_EQ(runs.size(), 2U);
        EXPECT_GE(onPool, 1);
    };
    const int before = callerNice();
    levelsOfSharedRuns();
    JobRegistry::shared()
        .start([&](JobContext&) {
            EXPECT_EQ(callerNice(), workerLevel());
            levelsOfSharedRuns();
        })
        .future()
        .waitForFinished();
    levelsOfSharedRuns();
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
