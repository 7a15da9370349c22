#include "Platform/Foundation/OffThreadRelease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

namespace oryn {
namespace {

/// Records the thread that destroyed it and how many of its kind are gone.
struct Witness {
    struct Record {
        std::atomic<int> destroyed{0};
        std::thread::id where;
    };
    std::shared_ptr<Record> record;
    std::unique_ptr<std::vector<int>> payload = std::make_unique<std::vector<int>>(1000, 7);

    explicit Witness(std::shared_ptr<Record> r)
        : record(std::move(r))
    {
    }
    Witness(Witness&&) = default;
    ~Witness()
    {
        // A moved-from witness is no value of its own.
        if (!record || !payload)
            return;
        record->where = std::this_thread::get_id();
        record->destroyed.fetch_add(1);
    }
};

// The caller returns at once with the values taken over; they are destroyed on
// the release queue's thread, in the order given, and none is left behind.
TEST(OffThreadRelease, TheQueueNotTheCallerDestroysEveryValueHandedOver)
{
    // The queue is held, so the values cannot have gone before the caller looks.
    std::binary_semaphore gate(0);
    OffThreadRelease::destroyThere([&gate] { gate.acquire(); });

    auto first = std::make_shared<Witness::Record>();
    auto second = std::make_shared<Witness::Record>();
    Witness a(first);
    Witness b(second);
    OffThreadRelease::release(std::move(a), std::move(b), std::make_unique<int>(3));
    EXPECT_EQ(first->destroyed.load(), 0) << "the caller destroyed a value it handed over";
    EXPECT_EQ(second->destroyed.load(), 0);

    gate.release();
    OffThreadRelease::waitForReleased();
    EXPECT_EQ(first->destroyed.load(), 1);
    EXPECT_EQ(second->destroyed.load(), 1);
    EXPECT_NE(first->where, std::this_thread::get_id());
    EXPECT_EQ(first->where, second->where) << "one queue frees them all";
}

} // namespace
} // namespace oryn
