#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <functional>

namespace oryn {

/// A repeating timer on a Scheduler that never drifts. Fire k (k = 1, 2, …) falls
/// due at the first whole millisecond at or after start + k ÷ rate seconds, so
/// over any stretch of T milliseconds from the start exactly ⌊T × rate ÷ 1000⌋
/// fires have run, at 23.976, 29.97 or 30 per second alike. A late fire does not
/// push the later ones back.
///
/// The callback runs on the scheduler's thread; destroying the timer cancels the
/// pending fire, and the timer may be destroyed from inside its own callback.
class FrameTimer {
public:
    /// Starts at the scheduler's now(); a rate that is not finite or below 1 counts as 1.
    FrameTimer(Scheduler& scheduler, double firesPerSecond, std::function<void()> onFire);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    double firesPerSecond() const { return m_rate; }
    qint64 startedAt() const { return m_start; }

    /// Milliseconds after the start at which fire `index` falls due.
    static qint64 dueOffsetMs(qint64 index, double firesPerSecond);

private:
    void arm();
    void fire();

    Scheduler& m_scheduler;
    double m_rate = 1.0;
    qint64 m_start = 0;
    qint64 m_fired = 0;
    Scheduler::TaskId m_pending = 0;
    std::function<void()> m_onFire;
    // Set by the destructor so a callback that destroyed its own timer is noticed.
    bool* m_destroyedFlag = nullptr;
};

} // namespace oryn
