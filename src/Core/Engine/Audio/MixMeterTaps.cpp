#include "Core/Engine/Audio/MixMeterTaps.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/GainReductionTap.h"

namespace oryn {

MixMeterTaps::MixMeterTaps()
    : m_master(std::make_unique<AudioMeterTap>())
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
    auto& tap = m_buses[busID];
    if (!tap)
        tap = std::make_unique<AudioMeterTap>();
    return *tap;
}

GainReductionTap& MixMeterTaps::clip(const QString& clipID)
{
    std::lock_guard lock(m_mutex);
    auto& tap = m_clips[clipID];
    if (!tap)
        tap = std::make_unique<GainReductionTap>();
    return *tap;
}

AudioMeterTap& MixMeterTaps::master()
{
    return *m_master;
}

} // namespace oryn
