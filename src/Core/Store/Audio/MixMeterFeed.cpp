#include "Core/Store/Audio/MixMeterFeed.h"

#include "Core/Store/Audio/StripMeterBallistics.h"
#include "Platform/Foundation/Scheduler.h"

namespace oryn {

MixMeterFeed::MixMeterFeed(Scheduler& scheduler, std::function<void()> onTick)
    : m_scheduler(scheduler)
    , m_onTick(std::move(onTick))
{
}

MixMeterFeed::~MixMeterFeed()
{
    stop();
}

void MixMeterFeed::start(const TapLookup& taps, const QStringList& ids, const QString& loudnessID)
{
    m_listeners.clear();
    if (taps)
        for (const QString& id : ids)
            if (AudioMeterTap* tap = taps(id))
                m_listeners[id] = tap->listen(id == loudnessID);
    m_running = true;
    if (!m_tick)
        scheduleTick();
}

void MixMeterFeed::stop()
{
    m_running = false;
    if (m_tick)
        m_scheduler.cancel(m_tick);
    m_tick = 0;
    m_listeners.clear();
}

void MixMeterFeed::scheduleTick()
{
    m_tick = m_scheduler.schedule(kTickMs, [this] {
        m_tick = 0;
        if (!m_running)
            return;
        scheduleTick();
        if (m_onTick)
            m_onTick();
    });
}

std::optional<MeterReading> MixMeterFeed::take(const QString& id)
{
    const auto it = m_listeners.find(id);
    if (it == m_listeners.end())
        return std::nullopt;
    return it->second->take();
}

std::optional<double> MixMeterFeed::takePeakDB(const QString& id)
{
    const auto reading = take(id);
    return reading ? StripMeterBallistics::measuredPeakDB(*reading) : std::nullopt;
}

void MixMeterFeed::resetLoudness(const QString& id)
{
    if (const auto it = m_listeners.find(id); it != m_listeners.end())
        it->second->resetLoudness();
}

} // namespace oryn
