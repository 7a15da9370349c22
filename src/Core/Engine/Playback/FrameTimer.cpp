#include "Core/Engine/Playback/FrameTimer.h"

#include "Platform/Foundation/Checked.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double usableRate(double rate)
{
    return std::isfinite(rate) && rate >= 1.0 ? rate : 1.0;
}

} // namespace

FrameTimer::FrameTimer(Scheduler& scheduler, double firesPerSecond, std::function<void()> onFire)
    : m_scheduler(scheduler)
    , m_rate(usableRate(firesPerSecond))
    , m_start(scheduler.now())
    , m_onFire(std::move(onFire))
{
    arm();
}

FrameTimer::~FrameTimer()
{
    if (m_destroyedFlag)
        *m_destroyedFlag = true;
    if (m_pending != 0)
        m_scheduler.cancel(m_pending);
}

qint64 FrameTimer::dueOffsetMs(qint64 index, double firesPerSecond)
{
    const double exact = static_cast<double>(index) * 1000.0 / usableRate(firesPerSecond);
    // k × 1000 ÷ rate is often a whole number that the division misses by one
    // unit in the last place (23976 × 1000 ÷ 23.976); snap those back so the
    // ceiling does not add a millisecond.
    const double nearest = std::round(exact);
    const double snapped = std::abs(exact - nearest) <= 1e-9 * std::max(1.0, std::abs(exact)) ? nearest : exact;
    return roundedInt64Clamped(std::ceil(snapped));
}

void FrameTimer::arm()
{
    const qint64 next = saturatingAdd(m_fired, 1);
    const qint64 due = saturatingAdd(m_start, dueOffsetMs(next, m_rate));
    m_pending = m_scheduler.schedule(saturatingSub(due, m_scheduler.now()), [this] { fire(); });
}

void FrameTimer::fire()
{
    m_pending = 0;
    m_fired = saturatingAdd(m_fired, 1);
    arm();
    bool destroyed = false;
    m_destroyedFlag = &destroyed;
    m_onFire();
    if (!destroyed)
        m_destroyedFlag = nullptr;
}

} // namespace oryn
