#include "Platform/Foundation/JobSlot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>

namespace oryn {
namespace {

constexpr int kWaitMs = 600'000;

/// Delivers posted events until `done` holds (or a generous deadline passes).
bool deliverUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kWaitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// Waits until every job of `registry` has returned, including the part of each
/// that posts its result to the main thread, then delivers what was posted. What
/// is not delivered now never will be.
void drain(JobRegistry& registry)
{
    registry.shutdown();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/// A store as the application writes one: a JobSlot member, and results that touch
/// the store's own state.
struct Store {
    explicit Store(JobRegistry& registry, std::shared_ptr<QList<int>> results)
        : slot(registry)
        , delivered(std::move(results))
    {
    }
    template <class Work>
    void request(Work work)
    {
        slot.start(std::move(work), [this](int value) { delivered->append(value); });
    }
    JobSlot<int> slot;
    std::shared_ptr<QList<int>> delivered;
};

TEST(JobSlot, AStoreDestroyedWhileItsJobRunsReturnsAtOnceAndIsNeverCalledBack)
{
    JobRegistry registry;
    auto delivered = std::make_shared<QList<int>>();
    auto store = std::make_unique<Store>(registry, delivered);
    std::binary_semaphore started(0);
    std::binary_semaphore gate(0);
    std::atomic<bool> sawCancel = false;
    store->request([&](JobContext& context) {
        started.release();
        gate.acquire();
        sawCancel = context.isCancelled();
        return 7;
    });
    started.acquire();
    // The job waits for the gate, which opens only after the store is gone: a
    // destructor that waited for the job would never return.
    store.reset();
    EXPECT_EQ(registry.activeCount(), 1);
    gate.release();
    drain(registry);
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(delivered->isEmpty());
}

TEST(JobSlot, ANewerRequestSupersedesAnOlderOne)
{
    JobRegistry registry;
    auto delivered = std::make_shared<QList<int>>();
    Store store(registry, delivered);
    std::binary_semaphore gate(0);
    std::atomic<bool> olderSawCancel = false;
    store.request([&](JobContext& context) {
        gate.acquire();
        olderSawCancel = context.isCancelled();
        return 1;
    });
    const quint64 olderGeneration = store.slot.generation();
    store.request([](JobContext&) { return 2; });
    EXPECT_GT(store.slot.generation(), olderGeneration);
    ASSERT_TRUE(deliverUntil([&] { return !delivered->isEmpty(); }));
    // The older job returns only now, after the newer one was delivered.
    gate.release();
    drain(registry);
    EXPECT_TRUE(olderSawCancel);
    EXPECT_EQ(*delivered, QList<int>{2});
    EXPECT_FALSE(store.slot.isRunning());
}

TEST(JobSlot, ProgressReachesTheMainThreadAndCancelDropsTheResult)
{
    JobRegistry registry;
    JobSlot<int> slot(registry);
    QList<float> progress;
    QList<QThread*> progressThreads;
    slot.setProgressHandler([&](float fraction) {
        progress.append(fraction);
        progressThreads.append(QThread::currentThread());
    });
    bool delivered = false;
    std::binary_semaphore reported(0);
    slot.start(
        [&](JobContext& context) {
            context.setProgress(0.25f);
            reported.release();
            context.cancelFlag()->wait(false); // runs until cancelled
            return context.isCancelled() ? -1 : 1;
        },
        [&](int) { delivered = true; });
    reported.acquire();
    EXPECT_FLOAT_EQ(slot.progress(), 0.25f);
    ASSERT_TRUE(deliverUntil([&] { return progress.contains(0.25f); }));
    EXPECT_TRUE(slot.isRunning());

    slot.cancel();
    EXPECT_FALSE(slot.isRunning()); // at once: nothing of this run will be delivered
    drain(registry);
    EXPECT_FALSE(delivered);
    for (QThread* thread : progressThreads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

// A job can end on its worker before the slot has attached its delivery; the
// result must still wait for the event loop, never arrive inside start(), where the
// caller has not finished setting up (a store setting "measuring" after start).
TEST(JobSlot, AJobThatEndsAtOnceIsNeverDeliveredInsideStart)
{
    JobRegistry registry(4);
    JobSlot<int> slot(registry);
    for (int round = 0; round < 300; ++round) {
        bool delivered = false;
        slot.start([](JobContext&) { return 1; }, [&](int) { delivered = true; });
        EXPECT_FALSE(delivered) << "round " << round;
        ASSERT_TRUE(deliverUntil([&] { return delivered; }));
    }
}

TEST(JobSlot, ARequestedStopStillDeliversWhatTheJobReturns)
{
    // An export asked to stop says how far it got.
    JobRegistry registry;
    JobSlot<int> slot(registry);
    std::optional<int> delivered;
    std::binary_semaphore started(0);
    slot.start(
        [&](JobContext& context) {
            started.release();
            context.cancelFlag()->wait(false);
            return 3; // stems written before the stop
        },
        [&](int written) { delivered = written; });
    started.acquire();
    slot.requestStop();
    ASSERT_TRUE(deliverUntil([&] { return delivered.has_value(); }));
    EXPECT_EQ(*delivered, 3);
    EXPECT_FALSE(slot.isRunning());
}

TEST(JobSlot, ResultsOfABatchArriveOnTheMainThreadFromWorkerThreads)
{
    JobRegistry registry(4);
    JobSlot<QThread*> slot(registry);
    QList<QThread*> workers;
    QList<QThread*> deliveredOn;
    for (int i = 0; i < 4; ++i)
        slot.add([](JobContext&) { return QThread::currentThread(); },
                 [&](QThread* worker) {
                     workers.append(worker);
                     deliveredOn.append(QThread::currentThread());
                 });
    EXPECT_TRUE(slot.isRunning());
    ASSERT_TRUE(deliverUntil([&] { return workers.size() == 4; }));
    EXPECT_FALSE(slot.isRunning());
    EXPECT_FLOAT_EQ(slot.progress(), 1.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(workers[i], QCoreApplication::instance()->thread());
        EXPECT_EQ(deliveredOn[i], QCoreApplication::instance()->thread());
    }
}

TEST(JobSlot, ASerialQueueRunsJobsInTheOrderStarted)
{
    JobRegistry& queue = JobRegistry::serial(QStringLiteral("oryn.test.jobslot"));
    EXPECT_EQ(&queue, &JobRegistry::serial(QStringLiteral("oryn.test.jobslot")));
    auto order = std::make_shared<QList<int>>();
    auto mutex = std::make_shared<std::mutex>();
    for (int i = 0; i < 20; ++i)
        queue.start([order, mutex, i](JobContext&) {
            std::lock_guard lock(*mutex);
            order->append(i);
        });
    queue.waitForIdle();
    QList<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.append(i);
    EXPECT_EQ(*order, expected);
}

} // namespace
} // namespace oryn
