#include "Platform/Foundation/PacingClock.h"

#include <algorithm>
#include <thread>

namespace oryn {

namespace {

class SteadyPacingClock final : public PacingClock {
public:
    Time now() const override { return std::chrono::steady_clock::now(); }

    void waitUntil(Time due, const std::atomic<bool>* stop) override
    {
        // Short slices, so a stop is seen within a few milliseconds.
        while (now() < due && !(stop && stop->load()))
            std::this_thread::sleep_until(std::min(due, now() + std::chrono::milliseconds(10)));
    }
};

} // namespace

std::shared_ptr<PacingClock> PacingClock::steady()
{
    static const std::shared_ptr<PacingClock> clock = std::make_shared<SteadyPacingClock>();
    return clock;
}

} // namespace oryn
