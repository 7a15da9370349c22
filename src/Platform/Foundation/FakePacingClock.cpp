#include "Platform/Foundation/FakePacingClock.h"

#include <algorithm>

namespace oryn {

PacingClock::Time FakePacingClock::now() const
{
    return Time(elapsed());
}

FakePacingClock::Duration FakePacingClock::elapsed() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void FakePacingClock::waitUntil(Time due, const std::atomic<bool>* stop)
{
    const Duration moment = due.time_since_epoch();
    std::unique_lock lock(m_mutex);
    if (moment > m_limit) {
        ++m_held;
        // The stop flag is nobody's to signal: it is looked at in short slices.
        while (moment > m_limit && !(stop && stop->load()))
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        --m_held;
        if (moment > m_limit)
            return;
    }
    if (stop && stop->load())
        return;
    m_now = std::max(m_now, moment);
}

void FakePacingClock::advance(Duration step)
{
    std::lock_guard lock(m_mutex);
    m_now += std::max(step, Duration(0));
}

void FakePacingClock::holdAt(Duration limit)
{
    {
        std::lock_guard lock(m_mutex);
        m_limit = limit;
    }
    m_changed.notify_all();
}

void FakePacingClock::runFreely()
{
    holdAt(Duration::max());
}

bool FakePacingClock::isHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_held > 0;
}

} // namespace oryn
