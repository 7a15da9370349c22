/*
 * Pushes chunks that each carry a number through the pipeline and checks what the handler
 * receives: every number once and in push order, with the compute pool free or fully held, and
 * nothing after abandon. Results are read only after finish, which must not return before the
 * pushed chunks are handled. The handlers write to plain locals without a lock, so the tests also
 * rely on handler calls never overlapping.
 */
#include "Core/Engine/Audio/ChunkPipeline.h"

#include "Platform/Foundation/DirectWork.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace oryn {
namespace {

std::vector<float> numbered(int i)
{
    return {float(i)};
}

TEST(ChunkPipeline, ProcessesEveryChunkInOrder)
{
    std::vector<int> seen;
    {
        ChunkPipeline pipeline([&](std::vector<float>& chunk) { seen.push_back(int(chunk.front())); }, 2);
        for (int i = 0; i < 200; ++i)
            pipeline.push(numbered(i));
        pipeline.finish();
        ASSERT_EQ(seen.size(), 200u);
    }
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(seen[size_t(i)], i);
}

TEST(ChunkPipeline, ABusyPoolSlowsItDownButNeverStallsIt)
{
    // Every compute thread is held, so the helper cannot start: the producer does the work.
    QThreadPool& pool = DirectWork::compute();
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    const int threads = pool.maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool.start([&] {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
        });
    std::vector<int> seen;
    {
        ChunkPipeline pipeline([&](std::vector<float>& chunk) { seen.push_back(int(chunk.front())); }, 2);
        for (int i = 0; i < 50; ++i)
            pipeline.push(numbered(i));
        // Has to return while the pool threads are still held, since they are released only
        // further down; waiting for a helper here would hang the test.
        pipeline.finish();
    }
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    // The held tasks refer to the mutex, condition variable and flag on this stack, so they must
    // end before the test returns.
    pool.waitForDone();
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(seen[size_t(i)], i);
}

TEST(ChunkPipeline, AbandonDropsWhatWaits)
{
    int processed = 0;
    ChunkPipeline pipeline([&](std::vector<float>&) { ++processed; }, 100);
    pipeline.abandon();
    pipeline.push(numbered(1)); // after abandon nothing is taken
    pipeline.finish();
    EXPECT_EQ(processed, 0);
}

} // namespace
} // namespace oryn
