#include "Core/Engine/Audio/AudioEffectRegistry.h"

#include "Core/Engine/Audio/GainProcessor.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <algorithm>
#include <cmath>

namespace oryn {

// The repair, dynamics and creative treatments register themselves from their own folders,
// which build on this one; only the calls are known here.
namespace RepairProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace RepairProcessors
namespace DynamicsProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace DynamicsProcessors
namespace EffectProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace EffectProcessors

namespace {

constexpr double kMaxRecordGainDB = 60.0;

double numberParameter(const Effect& effect, const QString& key, double fallback = 0.0)
{
    const auto it = effect.parameters.constFind(key);
    if (it == effect.parameters.constEnd())
        return fallback;
    return CodableNumber::of(*it).value_or(fallback);
}

AudioEffectRegistry::Factory gainFactory(QString key)
{
    return [key](const Effect& effect) { return std::make_unique<GainProcessor>(numberParameter(effect, key)); };
}

/// "audio_gain" keeps its level in "gainDB"; the assistant's loudness and hook
/// gains are written with "gain_db", and are heard as written.
std::unique_ptr<AudioProcessor> clipGain(const Effect& effect)
{
    const bool written =
        !effect.parameters.contains(QStringLiteral("gainDB")) && effect.parameters.contains(QStringLiteral("gain_db"));
    return std::make_unique<GainProcessor>(
        numberParameter(effect, written ? QStringLiteral("gain_db") : QStringLiteral("gainDB")));
}

/// The gain a record measured for its clip ("gainDB"); a record without one
/// (nothing measured yet) is not heard and says so.
std::unique_ptr<AudioProcessor> measuredGain(const Effect& effect)
{
    const double gain = numberParameter(effect, QStringLiteral("gainDB"), std::nan(""));
    if (!std::isfinite(gain))
        return nullptr;
    return std::make_unique<GainProcessor>(std::clamp(gain, -kMaxRecordGainDB, kMaxRecordGainDB));
}

/// A duck lowers its clip by "duckDB", whichever sign the level is written with.
std::unique_ptr<AudioProcessor> duckGain(const Effect& effect)
{
    const double duck = numberParameter(effect, QStringLiteral("duckDB"), std::nan(""));
    if (!std::isfinite(duck))
        return nullptr;
    return std::make_unique<GainProcessor>(-std::min(std::abs(duck), kMaxRecordGainDB));
}

} // namespace

AudioEffectRegistry::AudioEffectRegistry()
{
    m_factories.insert(EffectTypeName::audioGain, &clipGain);
    m_factories.insert(EffectTypeName::gainStaging, gainFactory(QStringLiteral("gainAdjustDB")));
    m_factories.insert(EffectTypeName::audioLimiter, [](const Effect& effect) {
        return std::make_unique<TruePeakLimiter>(numberParameter(effect, QStringLiteral("ceiling"), -1.0),
                                                 numberParameter(effect, QStringLiteral("release"), 50.0));
    });
    m_factories.insert(EffectTypeName::audioNormalize, &measuredGain);
    m_factories.insert(EffectTypeName::audioDuck, &duckGain);
    RepairProcessors::registerAll(*this);
    DynamicsProcessors::registerAll(*this);
    EffectProcessors::registerAll(*this);
}

AudioEffectRegistry& AudioEffectRegistry::shared()
{
    static AudioEffectRegistry registry;
    return registry;
}

void AudioEffectRegistry::add(EffectType type, Factory factory)
{
    QWriteLocker lock(&m_lock);
    m_factories.insert(type, std::move(factory));
}

bool AudioEffectRegistry::contains(EffectType type) const
{
    QReadLocker lock(&m_lock);
    return m_factories.contains(type);
}

QList<EffectType> AudioEffectRegistry::types() const
{
    QReadLocker lock(&m_lock);
    QList<EffectType> out = m_factories.keys();
    std::sort(out.begin(), out.end());
    return out;
}

AudioEffectRegistry::Made AudioEffectRegistry::make(const Effect& effect) const
{
    Factory factory;
    if (effect.enabled) {
        QReadLocker lock(&m_lock);
        factory = m_factories.value(effect.type);
    }
    if (factory) {
        if (auto made = factory(effect))
            return {std::move(made), true};
    }
    return {std::make_unique<GainProcessor>(0.0), false};
}

} // namespace oryn
