#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <functional>
#include <memory>

namespace oryn {

/// The batch volume slider's trailing commit: every change replaces the pending
/// one-shot timer with a new one 0.2 s out, so a drag commits once, with its last
/// value, 0.2 s after it stops.
///
/// A pending commit outlives this object on purpose: the inspector goes away as
/// soon as the selection changes, and the user's last drag must still land. The
/// commit carries everything it needs (the callback captures its clips), never
/// this object.
class BatchVolumeDebounce {
public:
    static constexpr qint64 kDelayMs = 200;

    explicit BatchVolumeDebounce(Scheduler& scheduler = Scheduler::shared());

    /// Restarts the timer with `commit`, run once with `volume` when it fires.
    void change(double volume, std::function<void(double)> commit);
    bool isPending() const;

private:
    Scheduler& m_scheduler;
    Scheduler::TaskId m_task = 0;
    std::shared_ptr<bool> m_fired;
};

} // namespace oryn
