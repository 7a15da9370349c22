#include "Platform/Foundation/RealScheduler.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace oryn {
namespace {

// Runs the event loop until `done` is set; the long guard only ends a hung test.
void runUntil(const bool& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(RealScheduler, RunsCallbacksAfterTheirDelayInOrder)
{
    RealScheduler scheduler;
    std::vector<std::pair<int, qint64>> ran; // (name, milliseconds from the start when it ran)
    bool done = false;
    const qint64 start = scheduler.now();
    const auto record = [&](int name) { return [&, name] { ran.push_back({name, scheduler.now() - start}); }; };
    scheduler.schedule(30, [&] {
        record(3)();
        done = true;
    });
    scheduler.schedule(0, record(1));
    scheduler.schedule(15, record(2));
    const auto cancelled = scheduler.schedule(5, record(99));
    scheduler.cancel(cancelled);
    EXPECT_TRUE(ran.empty()); // nothing runs inside schedule()

    runUntil(done);
    ASSERT_EQ(ran.size(), 3u);
    const qint64 asked[] = {0, 15, 30};
    for (size_t i = 0; i < ran.size(); ++i) {
        EXPECT_EQ(ran[i].first, static_cast<int>(i) + 1);
        EXPECT_GE(ran[i].second, asked[i]) << "a callback ran before its delay";
    }
}

TEST(RealScheduler, CallbacksMayScheduleAndCancel)
{
    RealScheduler scheduler;
    bool done = false;
    bool cancelledRan = false;
    Scheduler::TaskId victim = 0;
    scheduler.schedule(0, [&] {
        scheduler.cancel(victim);
        scheduler.schedule(0, [&] { done = true; });
    });
    victim = scheduler.schedule(20, [&] { cancelledRan = true; });
    runUntil(done);
    // Give the cancelled one every chance to run wrongly.
    bool settled = false;
    scheduler.schedule(40, [&] { settled = true; });
    runUntil(settled);
    EXPECT_FALSE(cancelledRan);
}

} // namespace
} // namespace oryn
