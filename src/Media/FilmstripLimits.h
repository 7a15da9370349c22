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

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    bool overBudget() const { return now && now() >= deadline; }
};

} // namespace oryn
