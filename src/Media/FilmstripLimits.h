#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

namespace oryn {

/// What bounds one filmstrip extraction: a cancel request (the clip left every view,
/// the project closed) and a time budget, after which the strip keeps the frames it
/// has. The extraction checks both between two frames.
struct FilmstripLimits {
    std::shared_ptr<std::atomic<bool>> cancel;
    /// Milliseconds on a monotonic clock (the scheduler's); empty: no budget.
    std::function<qint64()> now;
    /// The time on `now`'s clock at which the budget is spent.
    qint64 deadline = std::numeric_limits<qint64>::max();
    /// Decoder threads for the strip (0: one per core). Strips decoded side by side
    /// take a share each: every frame thread holds a decoder context and pictures
    /// of its own, so a pool of strips at one thread per core each holds dozens.
    int decoderThreads = 0;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    bool overBudget() const { return now && now() >= deadline; }
};

} // namespace oryn
