/*
 * Runs jobs on worker threads and checks what reaches the main thread: progress, the finish signal
 * and continuations. A JobWatcher reports through the event loop, so the tests spin it with
 * QSignalSpy::wait before they read what arrived. Semaphores hold a job at a known point, which
 * makes the order of events certain. Cancelling is cooperative: it sets a flag, and a job that
 * sees it still returns a result.
 */
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JobWatcher.h"
#include "Platform/Foundation/WorkPools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QThread>

#include <semaphore>

namespace oryn {
namespace {

// Ten minutes, a bound for a hung test; a passing wait ends as soon as the signal comes.
constexpr int kWaitMs = 600'000;

// Blocks until the job is cancelled; then returns how it ended.
QString waitForCancel(JobContext& job)
{
    // Sleeps while the flag is false and goes straight through if it is already true, so a job
    // cancelled in the queue also returns.
    job.cancelFlag()->wait(false);
    return QStringLiteral("cancelled");
}

TEST(JobRegistry, ProgressAndFinishReachTheWatcherOnTheGuiThread)
{
    JobRegistry registry;
    // Keeps the job between 0.5 and 1.0, so the watcher is sure to be seen unfinished at half way.
    std::binary_semaphore proceed(0);
    auto job = registry.start([&](JobContext& context) {
        context.setProgress(0.5f);
        proceed.acquire();
        context.setProgress(1.0f);
        return 42;
    });
    JobWatcher watcher;
    QList<float> seen;
    QList<QThread*> threads;
    QObject::connect(&watcher, &JobWatcher::progressChanged, [&](float p) {
        seen.append(p);
        threads.append(QThread::currentThread());
    });
    QSignalSpy finished(&watcher, &JobWatcher::finished);
    QThread* finishedOn = nullptr;
    QObject::connect(&watcher, &JobWatcher::finished, [&] { finishedOn = QThread::currentThread(); });
    watcher.watch(job);

    QSignalSpy progressed(&watcher, &JobWatcher::progressChanged);
    // The condition comes first because 0.5 may already have arrived; wait also returns for other
    // values, hence the loop.
    while (!seen.contains(0.5f))
        ASSERT_TRUE(progressed.wait(kWaitMs));
    EXPECT_FALSE(watcher.isFinished());
    EXPECT_FLOAT_EQ(job.progress(), 0.5f);
    proceed.release();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(watcher.isFinished());
    EXPECT_EQ(job.result(), 42);
    EXPECT_EQ(seen.last(), 1.0f);
    EXPECT_EQ(finishedOn, QCoreApplication::instance()->thread());
    for (QThread* t : threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

TEST(JobRegistry, ContinuationsRunOnTheContextThread)
{
    JobRegistry registry;
    auto job = registry.start([](JobContext&) { return QThread::currentThread(); });
    QObject context;
    QThread* ranOn = nullptr;
    QThread* workedOn = nullptr;
    auto done = job.future().then(&context, [&](QThread* worker) {
        workedOn = worker;
        ranOn = QThread::currentThread();
    });
    // Watches the continuation's future, not the job's, so ranOn is set before it is read.
    QFutureWatcher<void> watcher;
    QSignalSpy spy(&watcher, &QFutureWatcher<void>::finished);
    watcher.setFuture(done);
    ASSERT_TRUE(spy.wait(kWaitMs));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_NE(workedOn, QCoreApplication::instance()->thread());
}

TEST(JobRegistry, CancelStopsTheWorkWhichStillFinishes)
{
    JobRegistry registry;
    auto job = registry.start(waitForCancel);
    JobWatcher watcher;
    QSignalSpy finished(&watcher, &JobWatcher::finished);
    watcher.watch(job);
    EXPECT_FALSE(job.isCancelled());
    watcher.cancel();
    EXPECT_TRUE(job.isCancelled());
    ASSERT_TRUE(finished.wait(kWaitMs));
    // The value returned after the cancel is kept, not dropped.
    EXPECT_EQ(job.result(), "cancelled");
}

TEST(JobRegistry, AWatcherOfAJobThatHasEndedIsToldOnALaterTurn)
{
    // Both ways a job can have ended before it is watched: with its result, and
    // cancelled before it ran. Either way the watcher is told once, after
    // `watch` has returned, so a caller that waits after watching is woken.
    JobRegistry registry;
    auto done = registry.start([](JobContext& context) {
        context.setProgress(1.0f);
        return 7;
    });
    done.waitForFinished();
    auto cancelled = registry.start(waitForCancel);
    cancelled.cancel();
    cancelled.waitForFinished();
    const auto watchEnded = [](auto& job) {
        JobWatcher watcher;
        QSignalSpy finished(&watcher, &JobWatcher::finished);
        watcher.watch(job);
        EXPECT_EQ(finished.count(), 0);
        EXPECT_FALSE(watcher.isFinished());
        EXPECT_TRUE(finished.wait(kWaitMs));
        // Gives a second report the chance to arrive, so a count of 1 means once and not just once
        // so far.
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(watcher.isFinished());
    };
    watchEnded(done);
    watchEnded(cancelled);

    // Watching another job before that turn drops the old job's report.
    JobWatcher watcher;
    QSignalSpy finished(&watcher, &JobWatcher::finished);
    watcher.watch(done);
    // Keeps the new job from ending, so a finish counted before the release could come only from
    // the old one.
    std::binary_semaphore proceed(0);
    auto running = registry.start([&](JobContext&) {
        proceed.acquire();
        return 1;
    });
    watcher.watch(running);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    proceed.release();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finished.count(), 1);
}

TEST(JobRegistry, ShutdownCancelsAndJoinsEveryJob)
{
    JobRegistry registry(2); // fewer threads than jobs: one waits in the queue
    QList<Job<QString>> jobs;
    for (int i = 0; i < 3; ++i)
        jobs.append(registry.start(waitForCancel));
    // The queued job counts as active too. shutdown lets it run and see its flag, which is why it
    // also has a result.
    EXPECT_EQ(registry.activeCount(), 3);
    registry.shutdown();
    EXPECT_EQ(registry.activeCount(), 0);
    for (auto& job : jobs) {
        EXPECT_TRUE(job.isFinished());
        EXPECT_EQ(job.result(), "cancelled");
    }
    // Work started after shutdown begins cancelled, so it ends at once.
    auto late = registry.start([](JobContext& context) { return context.isCancelled(); });
    EXPECT_TRUE(late.result());
}

TEST(JobRegistry, VoidJobsAndProgressClamping)
{
    JobRegistry registry;
    std::atomic<int> ran{0};
    // 3.0 must read back as 1.0, and the value left after NaN and then -1.0 must be 0.0, so
    // progress may also fall. The worker folds both checks into ran for the main thread to read.
    auto job = registry.start([&](JobContext& context) {
        context.setProgress(3.0f);
        const float high = context.progress();
        context.setProgress(std::nanf(""));
        context.setProgress(-1.0f);
        if (high == 1.0f && context.progress() == 0.0f)
            ran = 1;
    });
    job.waitForFinished();
    EXPECT_EQ(ran.load(), 1);
}

} // namespace
} // namespace oryn
