/*
 * Hands out the meter taps of a mix by reference. The master and limiter taps are made in the
 * constructor and never replaced, so they are returned without the lock; bus and clip taps are
 * made at the first lookup of their ID, under the mutex.
 */
#include "Core/Engine/Audio/MixMeterTaps.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/MeterReadingTap.h"

namespace oryn {

MixMeterTaps::MixMeterTaps()
    : m_master(std::make_unique<AudioMeterTap>())
    , m_limiterPeak(std::make_unique<MeterReadingTap>())
    , m_limiterReduction(std::make_unique<MeterReadingTap>())
{
}

MixMeterTaps::~MixMeterTaps() = default;

const std::shared_ptr<MixMeterTaps>& MixMeterTaps::shared()
{
    static const std::shared_ptr<MixMeterTaps> taps = std::make_shared<MixMeterTaps>();
    return taps;
}

AudioMeterTap& MixMeterTaps::bus(const QString& busID)
{
    std::lock_guard lock(m_mutex);
    // A new ID inserts a null pointer, filled below. The map owns taps by pointer, so later
    // insertions leave returned references valid.
    auto& tap = m_buses[busID];
    if (!tap)
        tap = std::make_unique<AudioMeterTap>();
    return *tap;
}

MeterReadingTap& MixMeterTaps::clip(const QString& clipID)
{
    std::lock_guard lock(m_mutex);
    auto& tap = m_clips[clipID];
    if (!tap)
        tap = std::make_unique<MeterReadingTap>();
    return *tap;
}

MeterReadingTap& MixMeterTaps::masterLimiterPeak()
{
    return *m_limiterPeak;
}

MeterReadingTap& MixMeterTaps::masterLimiterReduction()
{
    return *m_limiterReduction;
}

AudioMeterTap& MixMeterTaps::master()
{
    return *m_master;
}

} // namespace oryn
