/*
 * Delays a volume commit by cancelling and rescheduling one timer task, with a shared flag
 * recording whether the latest has run.
 */
#include "Core/Store/Inspector/BatchVolumeDebounce.h"

#include <memory>

namespace oryn {

BatchVolumeDebounce::BatchVolumeDebounce(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void BatchVolumeDebounce::change(double volume, std::function<void(double)> commit)
{
    if (m_task != 0)
        m_scheduler.cancel(m_task);
    // Each task gets its own flag, which its callback can still set once this object is gone.
    auto fired = std::make_shared<bool>(false);
    m_fired = fired;
    m_task = m_scheduler.schedule(kDelayMs, [fired, volume, commit = std::move(commit)] {
        *fired = true;
        if (commit)
            commit(volume);
    });
}

bool BatchVolumeDebounce::isPending() const
{
    return m_task != 0 && m_fired && !*m_fired;
}

} // namespace oryn
