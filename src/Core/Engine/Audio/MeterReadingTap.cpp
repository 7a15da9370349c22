/*
 * Passes one meter value between threads through two atomics, the value and the time it was
 * written.
 */
#include "Core/Engine/Audio/MeterReadingTap.h"

#include <chrono>
#include <cmath>

namespace oryn {

void MeterReadingTap::write(float dB)
{
    m_dB.store(std::isfinite(dB) ? dB : 0.0f, std::memory_order_relaxed);
    // Stored last with release, so a reader that sees this time also sees its value or a newer
    // one.
    m_writtenAtMs.store(nowMs(), std::memory_order_release);
}

float MeterReadingTap::readAt(qint64 now) const
{
    const qint64 at = m_writtenAtMs.load(std::memory_order_acquire);
    if (at < 0 || now - at > kStaleMs)
        return 0.0f;
    return m_dB.load(std::memory_order_relaxed);
}

qint64 MeterReadingTap::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace oryn
