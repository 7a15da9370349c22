#include "Core/Engine/Audio/ChunkPipeline.h"

#include "Platform/Foundation/DirectWork.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace oryn {

struct ChunkPipeline::Shared {
    Process process;
    size_t capacity = 8;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<float>> queue;
    bool closed = false;
    bool helperRunning = false;
    // Held while a chunk is taken and processed, so chunks are processed in order
    // whoever processes them.
    std::mutex work;

    /// Takes and processes the oldest chunk; false when none was waiting.
    bool processOne()
    {
        std::lock_guard processing(work);
        std::vector<float> chunk;
        {
            std::lock_guard lock(mutex);
            if (queue.empty())
                return false;
            chunk = std::move(queue.front());
            queue.pop_front();
        }
        changed.notify_all();
        process(chunk);
        return true;
    }

    void helper()
    {
        {
            std::lock_guard lock(mutex);
            if (closed)
                return;
            helperRunning = true;
        }
        for (;;) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return !queue.empty() || closed; });
                if (queue.empty()) {
                    helperRunning = false;
                    changed.notify_all();
                    return;
                }
            }
            processOne();
        }
    }
};

ChunkPipeline::ChunkPipeline(Process process, int capacity)
    : d(std::make_shared<Shared>())
{
    d->process = std::move(process);
    d->capacity = size_t(std::max(1, capacity));
    DirectWork::startCompute([shared = d] { shared->helper(); });
}

ChunkPipeline::~ChunkPipeline()
{
    abandon();
}

void ChunkPipeline::push(std::vector<float> chunk)
{
    std::unique_lock lock(d->mutex);
    if (d->closed)
        return;
    while (d->queue.size() >= d->capacity) {
        if (!d->helperRunning) {
            // The helper has not started: do its work rather than wait for it.
            lock.unlock();
            while (d->processOne()) { }
            lock.lock();
            continue;
        }
        d->changed.wait(lock);
    }
    d->queue.push_back(std::move(chunk));
    lock.unlock();
    d->changed.notify_all();
}

void ChunkPipeline::finish()
{
    {
        std::lock_guard lock(d->mutex);
        if (d->closed)
            return;
        d->closed = true;
    }
    d->changed.notify_all();
    while (d->processOne()) { }
    // Wait for a chunk the helper may still be processing.
    std::lock_guard processing(d->work);
}

void ChunkPipeline::abandon()
{
    {
        std::lock_guard lock(d->mutex);
        d->closed = true;
        d->queue.clear();
    }
    d->changed.notify_all();
    std::lock_guard processing(d->work);
}

} // namespace oryn
