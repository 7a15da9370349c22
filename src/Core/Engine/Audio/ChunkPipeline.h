#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace oryn {

/// Lets a decoding loop hand its samples to one helper on the compute pool, which
/// processes them in the order given while decoding goes on: decoding and measuring
/// overlap instead of taking turns.
///
/// At most `capacity` chunks wait, so memory stays flat however long the file. When
/// the helper has not started yet (the pool is busy) the producer processes what is
/// queued itself rather than wait, so a busy pool slows the work down but never
/// stalls it. `finish()` processes what is left and returns once nothing is being
/// processed; after it (or `abandon()`) `process` is never called again, so it may
/// refer to the caller's locals.
class ChunkPipeline {
public:
    using Process = std::function<void(std::vector<float>& chunk)>;

    explicit ChunkPipeline(Process process, int capacity = 8);
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    void push(std::vector<float> chunk);
    void finish();
    /// Drops what waits and returns once nothing is being processed.
    void abandon();

    struct Shared;

private:
    std::shared_ptr<Shared> d;
};

} // namespace oryn
