/*
 * Passes the latest gain reduction between threads through two atomics, a value and the time of
 * its writing.
 */
#include "Core/Engine/Audio/GainReductionTap.h"

#include <chrono>
#include <cmath>

namespace oryn {

void GainReductionTap::write(float reductionDB)
{
    m_reductionDB.store(std::isfinite(reductionDB) ? std::min(reductionDB, 0.0f) : 0.0f, std::memory_order_relaxed);
    // Stored last with release order: a reader that acquires this stamp sees its reduction or a
    // newer one.
    m_writtenAtMs.store(nowMs(), std::memory_order_release);
}

float GainReductionTap::readAt(qint64 now) const
{
    const qint64 at = m_writtenAtMs.load(std::memory_order_acquire);
    // A negative stamp means nothing was written yet; an age of exactly kStaleMs still counts.
    if (at < 0 || now - at > kStaleMs)
        return 0.0f;
    return m_reductionDB.load(std::memory_order_relaxed);
}

qint64 GainReductionTap::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace oryn
