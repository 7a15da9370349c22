/*
 * Checks that a gate hands out a fixed number of permits, queues further requests in arrival order
 * and lets a queued one be cancelled. The tests take permits on the main thread, start threads
 * that must wait, and use the gate's waiting count to know they are queued before going on.
 * Permits are given back through release or by the end of a Permit.
 */
#include "Platform/Media/FrameGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace oryn {
namespace {

// Lets other threads run until `done` holds; the gate's own state is the signal.
template <class Condition>
void yieldUntil(Condition done)
{
    while (!done())
        std::this_thread::yield();
}

TEST(FrameGate, ServesWaitersInArrivalOrder)
{
    FrameGate gate(2);
    ASSERT_TRUE(gate.acquire());
    ASSERT_TRUE(gate.acquire());
    EXPECT_EQ(gate.available(), 0);

    std::mutex orderMutex;
    std::vector<int> order;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&, i] {
            ASSERT_TRUE(gate.acquire());
            {
                // The push comes before the release below, so the next waiter cannot record itself
                // first and the list shows the order in which permits were granted.
                std::lock_guard lock(orderMutex);
                order.push_back(i);
            }
            gate.release();
        });
        // The next waiter arrives only once this one is queued.
        yieldUntil([&] { return gate.waiting() == i + 1; });
    }
    // One permit goes round: each waiter takes it in turn and hands it on.
    gate.release();
    for (std::thread& t : waiters)
        t.join();
    gate.release();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(gate.available(), 2);
    EXPECT_EQ(gate.waiting(), 0);
}

TEST(FrameGate, AThirdRequestWaitsUntilOneOfTheFirstTwoEnds)
{
    FrameGate gate(2);
    FrameGate::Permit first(gate);
    std::optional<FrameGate::Permit> second;
    second.emplace(gate);
    std::atomic<bool> third{false};
    std::thread waiter([&] {
        FrameGate::Permit permit(gate);
        third = bool(permit);
    });
    yieldUntil([&] { return gate.waiting() == 1; });
    EXPECT_FALSE(third.load());
    // Ending the optional's Permit gives its place back, which lets the waiter through.
    second.reset();
    waiter.join();
    EXPECT_TRUE(third.load());
}

TEST(FrameGate, ACancelledWaiterLeavesWithoutAPermitAndLetsTheNextOneIn)
{
    FrameGate gate(1);
    ASSERT_TRUE(gate.acquire());
    std::atomic<bool> cancel{false};
    std::atomic<int> cancelledResult{-1};
    std::thread cancelled([&] { cancelledResult = gate.acquire(&cancel) ? 1 : 0; });
    yieldUntil([&] { return gate.waiting() == 1; });
    std::atomic<bool> nextGot{false};
    std::thread next([&] {
        nextGot = gate.acquire();
        gate.release();
    });
    yieldUntil([&] { return gate.waiting() == 2; });
    cancel = true;
    // The only permit is still held here, so the cancelled thread can return only because of its
    // flag.
    cancelled.join();
    EXPECT_EQ(cancelledResult.load(), 0);
    gate.release();
    next.join();
    EXPECT_TRUE(nextGot.load());
    EXPECT_EQ(gate.available(), 1);
}

TEST(FrameGate, ManyThreadsNeverHoldMoreThanItsPermits)
{
    FrameGate gate(2);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                FrameGate::Permit permit(gate);
                const int now = ++inside;
                int seen = most.load();
                // Raises the maximum without a lock: a failed exchange reloads seen, and the loop
                // ends once the stored maximum is at least now.
                while (now > seen && !most.compare_exchange_weak(seen, now)) { }
                std::this_thread::yield();
                // Counted down before the Permit ends with the block, so inside never includes a
                // thread that has already given its permit back.
                --inside;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_LE(most.load(), 2);
    EXPECT_EQ(gate.available(), 2);
}

} // namespace
} // namespace oryn
