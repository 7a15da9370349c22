#pragma once

#include "Platform/Foundation/PacingClock.h"

#include <condition_variable>
#include <mutex>

namespace oryn {

/// A pacing clock for tests. Its time starts at zero and moves only when the
/// paced side waits or the test moves it: a wait for a moment up to the clock's
/// limit jumps there at once, so work takes no time and nothing is ever late; a
/// wait for a moment past the limit blocks until the test lets time run further
/// (or the wait's stop flag is set). advance() moves time on in the middle of the
/// work, which makes what is due meanwhile late by that much.
/// Thread-safe: the paced side and the test run on different threads.
class FakePacingClock final : public PacingClock {
public:
    using Duration = std::chrono::nanoseconds;

    /// Starts at zero with no limit.
    FakePacingClock() = default;

    Time now() const override;
    void waitUntil(Time due, const std::atomic<bool>* stop) override;

    /// Time since the start.
    Duration elapsed() const;
    /// Moves time `step` forward at once (a negative step counts as none).
    void advance(Duration step);
    /// Waits for moments after `limit` (since the start) block until the limit moves.
    void holdAt(Duration limit);
    /// Waits jump to their moment again, however far away; a blocked wait goes on.
    void runFreely();
    /// A wait is blocked at the limit.
    bool isHeld() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Duration m_now{0};
    Duration m_limit = Duration::max();
    int m_held = 0;
};

} // namespace oryn
