/*
 * Holds the limiter settings under edit apart from the project until they are applied. The
 * constructor seeds them from the master bus, setConfig replaces them in memory, and apply writes
 * them back in one edit. Separately, tick polls the meter taps to feed the histories and the
 * count, which are never written to the project.
 */
#include "Core/Store/Audio/AudioPeakLimiterStore.h"

#include "Core/Engine/Audio/MeterReadingTap.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AudioPeakLimiterStore::AudioPeakLimiterStore(EditorStore& store, std::shared_ptr<MixMeterTaps> taps, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_taps(taps ? std::move(taps) : MixMeterTaps::shared())
    , m_peakHistory(kHistoryLength, 0.0f)
    , m_grHistory(kHistoryLength, 0.0f)
{
    const MasterBus master = AudioMixEdits::mixer(store).masterBus;
    PeakLimiterConfig stored;
    if (master.limiterSettings)
        if (auto parsed = parseJson(master.limiterSettings->toUtf8()); parsed && fromJson(*parsed, stored))
            m_config = stored;
    // The master's own ceiling wins over the one inside the stored settings when the two differ.
    if (std::isfinite(master.limiterCeiling))
        m_config.ceiling = master.limiterCeiling;
    // Both switches must be on: stored settings that say enabled still open as off when the
    // master's limiter is off.
    m_config.isEnabled = m_config.isEnabled && master.limiterEnabled;
}

AudioPeakLimiterStore::~AudioPeakLimiterStore() = default;

void AudioPeakLimiterStore::setConfig(const PeakLimiterConfig& config)
{
    PeakLimiterConfig next = config;
    // Non-finite fields are restored before the comparison below, because a NaN equals nothing,
    // not even itself, and would look like a change.
    for (auto [field, old] :
         {std::pair{&next.ceiling, m_config.ceiling}, std::pair{&next.threshold, m_config.threshold},
          std::pair{&next.lookaheadMs, m_config.lookaheadMs}, std::pair{&next.releaseMs, m_config.releaseMs}})
        if (!std::isfinite(*field))
            *field = old;
    if (next == m_config)
        return;
    m_config = next;
    Q_EMIT changed();
}

void AudioPeakLimiterStore::resetCount()
{
    if (m_limitingCount == 0)
        return;
    m_limitingCount = 0;
    Q_EMIT changed();
}

void AudioPeakLimiterStore::tick()
{
    // The readings of the previous tick go in before new ones are taken, so the newest history
    // entry trails currentPeak by one tick.
    m_peakHistory.append(m_currentPeak);
    m_grHistory.append(m_currentGR);
    while (m_peakHistory.size() > kHistoryLength)
        m_peakHistory.removeFirst();
    while (m_grHistory.size() > kHistoryLength)
        m_grHistory.removeFirst();
    const float peak = m_taps->masterLimiterPeak().read();
    m_currentPeak = peak;
    m_currentGR = std::min(m_taps->masterLimiterReduction().read(), 0.0f);
    // An idle mix reads exactly 0, which lies above any negative threshold, so 0 is left out of
    // the count.
    if (peak != 0.0f && double(peak) > m_config.threshold)
        ++m_limitingCount;
    Q_EMIT changed();
}

bool AudioPeakLimiterStore::apply()
{
    const auto json = encodeJson(toJson(m_config));
    const PeakLimiterConfig c = m_config.clamped();
    return AudioMixEdits::edit(m_store, QStringLiteral("Peak Limiter"), [&](AudioPostModel& model) {
        model.masterBus.limiterEnabled = c.isEnabled;
        // The bus ceiling ends within -6 to 0 whatever clamped() lets through, while the JSON
        // keeps the settings as edited.
        model.masterBus.limiterCeiling = std::clamp(c.ceiling, -6.0, 0.0);
        if (json)
            model.masterBus.limiterSettings = QString::fromUtf8(*json);
        return true;
    });
}

} // namespace oryn
