/*
 * Checks how continuations attached to a QFuture run: on which thread, at once or on a later turn
 * of the event loop, and what becomes of them when the work is cancelled, fails or outlives its
 * context. Promises finished by hand fix the order of events, and DirectWork or a QThread supplies
 * real threads where the race or the thread matters. Deliveries to the main thread need its event
 * loop, so the tests pump it until a condition holds instead of blocking on the future.
 */
#include "Platform/Foundation/FutureThen.h"

#include "Platform/Foundation/DirectWork.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

namespace oryn {
namespace {

// Gives up after 600,000 ms, ten minutes, so a lost delivery fails the test and does not hang it.
// The condition is asked once more at the end, which counts a delivery made in the last round.
bool deliverUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(600'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(FutureThen, ManyContinuationsOnWorkThatEndsWhileTheyAreAttachedAllRunOnTheContextsThread)
{
    // Work that is over almost at once, so the attach and the finish meet often.
    QObject context;
    constexpr int kRuns = 20000;
    int delivered = 0;
    int onOtherThread = 0;
    QList<QFuture<int>> outs;
    outs.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        QFuture<int> work = DirectWork::run(DirectWork::compute(), [i] { return i; });
        // i is copied because the callback may run after the loop has moved on. The counters are
        // plain ints, which relies on the very thing under test: callbacks running on the
        // context's thread alone.
        outs.append(FutureThen::on(work, &context, [&, i](int value) {
            ++delivered;
            if (QThread::currentThread() != context.thread())
                ++onOtherThread;
            return value - i;
        }));
    }
    // Callbacks count themselves and the condition is only looked at between event rounds, so once
    // the count is full the last callback has returned too.
    ASSERT_TRUE(deliverUntil([&] { return delivered == kRuns; }));
    EXPECT_EQ(onOtherThread, 0);
    for (const QFuture<int>& out : outs) {
        ASSERT_TRUE(out.isFinished());
        // Each continuation subtracts its own index, so 0 means that it received the result of its
        // own work and not that of another run.
        EXPECT_EQ(out.result(), 0);
    }
}

TEST(FutureThen, AFinishedFutureOnTheContextsThreadRunsAtOnce)
{
    QObject context;
    bool ran = false;
    QFuture<int> out = FutureThen::on(QtFuture::makeReadyFuture(41), &context, [&](int v) {
        ran = true;
        return v + 1;
    });
    // Checked without pumping events, so the continuation must have run inside the call.
    EXPECT_TRUE(ran);
    ASSERT_TRUE(out.isFinished());
    EXPECT_EQ(out.result(), 42);
}

TEST(FutureThen, OnLaterRunsAFinishedFuturesContinuationOnALaterTurnAndOnlyWhileTheContextLives)
{
    // Finished already: nothing runs inside the call; the next turn delivers it.
    QObject context;
    bool ran = false;
    QFuture<int> out = FutureThen::onLater(QtFuture::makeReadyFuture(41), &context, [&](int v) {
        ran = true;
        return v + 1;
    });
    EXPECT_FALSE(ran) << "delivered inside the call that attached it";
    EXPECT_FALSE(out.isFinished());
    ASSERT_TRUE(deliverUntil([&] { return out.isFinished(); }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(out.result(), 42);

    // Work still running is delivered when it ends, as `on` delivers it.
    QPromise<int> running;
    // A promise counts as running only once started, which keeps this future unfinished while the
    // continuation is attached.
    running.start();
    QFuture<int> fromRunning = FutureThen::onLater(running.future(), &context, [](int v) { return v * 3; });
    running.addResult(5);
    running.finish();
    ASSERT_TRUE(deliverUntil([&] { return fromRunning.isFinished(); }));
    EXPECT_EQ(fromRunning.result(), 15);

    // A cancelled future runs nothing and hands on its end.
    QPromise<int> cancelled;
    cancelled.start();
    cancelled.future().cancel();
    cancelled.finish();
    bool ranCancelled = false;
    QFuture<void> fromCancelled = FutureThen::onLater(cancelled.future(), &context, [&](int) { ranCancelled = true; });
    ASSERT_TRUE(deliverUntil([&] { return fromCancelled.isFinished(); }));
    EXPECT_FALSE(ranCancelled);
    EXPECT_TRUE(fromCancelled.isCanceled());

    // A context gone before that turn runs nothing and leaves the future cancelled.
    auto brief = std::make_unique<QObject>();
    bool ranGone = false;
    QFuture<int> fromGone = FutureThen::onLater(QtFuture::makeReadyFuture(7), brief.get(), [&](int v) {
        ranGone = true;
        return v;
    });
    // The delivery is already queued here but has not run, as no events have been processed since
    // it was attached.
    brief.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ranGone);
    // Finished as well as cancelled: a future left open would keep anyone waiting on it blocked
    // for good.
    ASSERT_TRUE(fromGone.isFinished());
    EXPECT_TRUE(fromGone.isCanceled());
}

TEST(FutureThen, CancelledAndFailedWorkRunsNothingAndHandsOnItsEnd)
{
    QObject context;
    bool ran = false;
    QPromise<int> cancelled;
    cancelled.start();
    QFuture<void> fromCancelled = FutureThen::on(cancelled.future(), &context, [&](int) { ran = true; });
    cancelled.future().cancel();
    cancelled.finish();

    QPromise<int> failing;
    failing.start();
    QFuture<int> fromFailed = FutureThen::on(failing.future(), &context, [&](int v) {
        ran = true;
        return v;
    });
    failing.setException(std::make_exception_ptr(std::runtime_error("broken")));
    failing.finish();

    // A continuation taking the future itself sees every ending.
    bool sawCancel = false;
    // Chained on a future that ends cancelled. Taking the QFuture instead of its value is what
    // gets this callback called at all.
    QFuture<void> seen = FutureThen::on(fromCancelled, &context, [&](QFuture<void> f) { sawCancel = f.isCanceled(); });

    ASSERT_TRUE(
        deliverUntil([&] { return fromCancelled.isFinished() && fromFailed.isFinished() && seen.isFinished(); }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(fromCancelled.isCanceled());
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(fromFailed.isCanceled());
    // A failed future reports itself as cancelled too; waiting on it, which rethrows the stored
    // exception, is what tells failure from plain cancellation.
    EXPECT_THROW(fromFailed.waitForFinished(), std::runtime_error);
}

TEST(FutureThen, AContextDestroyedFirstRunsNothingAndLeavesTheFutureCancelled)
{
    QPromise<int> work;
    work.start();
    bool ran = false;
    auto context = std::make_unique<QObject>();
    QFuture<int> out = FutureThen::on(work.future(), context.get(), [&](int v) {
        ran = true;
        return v;
    });
    context.reset();
    work.addResult(1);
    work.finish();
    ASSERT_TRUE(deliverUntil([&] { return out.isFinished(); }));
    // One more round gives a stray delivery the chance to run before ran is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(out.isCanceled());
}

TEST(FutureThen, AfterRunsInTheCallersLoopOnTheMainThreadAndOnItsOwnThreadElsewhere)
{
    QThread* const mainThread = QCoreApplication::instance()->thread();
    QPromise<int> fromMain;
    fromMain.start();
    QThread* ranOn = nullptr;
    // There is no context here; the thread that attaches the continuation decides where it runs.
    // The worker below finishes the promise, yet the callback must be delivered to the main
    // thread.
    QFuture<int> out = FutureThen::after(fromMain.future(), [&](int v) {
        ranOn = QThread::currentThread();
        return v * 2;
    });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        fromMain.addResult(20);
        fromMain.finish();
    }));
    worker->start();
    // Blocks without processing events, so the continuation is still due afterwards and the loop
    // has to be pumped for it.
    worker->wait();
    ASSERT_TRUE(deliverUntil([&] { return out.isFinished(); }));
    EXPECT_EQ(out.result(), 40);
    EXPECT_EQ(ranOn, mainThread);

    // Made off the main thread, it needs no event of the main thread: a wait sees it.
    std::atomic<bool> release = false;
    // Spins until released, so the work is surely unfinished when the maker thread attaches its
    // continuation.
    QFuture<int> work = DirectWork::run(DirectWork::longWork(), [&] {
        while (!release.load())
            QThread::yieldCurrentThread();
        return 5;
    });
    QFuture<int> offMain;
    std::unique_ptr<QThread> maker(
        QThread::create([&] { offMain = FutureThen::after(work, [](int v) { return v + 1; }); }));
    maker->start();
    maker->wait();
    // Has to come after the maker is done, or the continuation could meet finished work, and
    // before the wait below, which would otherwise never end.
    release = true;
    // Blocks the main thread without running its loop, so it returns only if the continuation does
    // not depend on that loop.
    offMain.waitForFinished();
    EXPECT_EQ(offMain.result(), 6);

    // A finished future runs the continuation in the caller's thread at once.
    QFuture<int> ready = FutureThen::after(QtFuture::makeReadyFuture(3), [](int v) { return v + 1; });
    ASSERT_TRUE(ready.isFinished());
    EXPECT_EQ(ready.result(), 4);
}

TEST(FutureThen, FlattenFollowsTheInnerFuture)
{
    QObject context;
    // Shared because the work started further down finishes the promise on another thread and must
    // keep it alive until then.
    auto inner = std::make_shared<QPromise<int>>();
    inner->start();
    QFuture<int> innerFuture = inner->future();
    // The inner call returns a future holding a future; flatten turns it into one QFuture<int>
    // that ends with the inner one.
    QFuture<int> out = FutureThen::flatten(
        FutureThen::on(QtFuture::makeReadyFuture(), &context, [innerFuture] { return innerFuture; }), &context);
    QCoreApplication::processEvents();
    // The outer step is over by now and only the inner promise is open, so a flatten that followed
    // the outer future would already be finished.
    EXPECT_FALSE(out.isFinished());
    DirectWork::startCompute([inner] {
        inner->addResult(7);
        inner->finish();
    });
    ASSERT_TRUE(deliverUntil([&] { return out.isFinished(); }));
    EXPECT_EQ(out.result(), 7);
}

} // namespace
} // namespace oryn
