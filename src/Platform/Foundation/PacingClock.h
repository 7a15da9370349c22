#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace oryn {

/// The clock a real-time sender keeps its pace by: where it stands, and a wait
/// until a moment. The product paces by the steady clock; a test gives the sender
/// a FakePacingClock, on which nothing falls behind unless the test makes it so.
/// Safe to use from any thread.
class PacingClock {
public:
    using Time = std::chrono::steady_clock::time_point;

    virtual ~PacingClock() = default;

    virtual Time now() const = 0;
    /// Returns once now() has reached `due`, or within a few milliseconds of
    /// `stop` being set (a null flag never stops the wait).
    virtual void waitUntil(Time due, const std::atomic<bool>* stop) = 0;

    /// The steady clock, shared by whoever asks.
    static std::shared_ptr<PacingClock> steady();
};

} // namespace oryn
