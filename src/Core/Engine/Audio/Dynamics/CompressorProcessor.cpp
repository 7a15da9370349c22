/*
 * Runs interleaved sound in place through an optional gate, the compressor stage and an optional
 * limiter, in that order. The constructor decides which of the optional parts exist, and the other
 * methods skip a part that is null. prepare has to come before process, since it hands the sample
 * rate and channel count to each part. Both factories read the effect through settingsOf and
 * differ only in how they treat the stored switches.
 */
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"

#include "Core/Engine/Audio/Dynamics/GateProcessor.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Core/Models/Effects/Effect.h"

#include <limits>

namespace oryn {

CompressorProcessor::CompressorProcessor(const CompressorSettings& settings)
    : m_settings(settings)
    , m_stage(settings.stageSettings())
{
    // Only the threshold and range come from the record; everything else keeps the defaults of
    // GateSettings.
    if (settings.enableGate) {
        GateSettings gate;
        gate.thresholdDB = settings.gateThreshold;
        gate.rangeDB = settings.gateRange;
        m_gate = std::make_unique<GateProcessor>(gate);
    }
    if (settings.enableLimiter) {
        // NaN has to be replaced before the clamp, which does not filter it out. A ceiling of 3 dB
        // becomes 0, NaN becomes -1.
        const double ceiling = std::isfinite(settings.limiterCeiling) ? settings.limiterCeiling : -1.0;
        m_limiter = std::make_unique<TruePeakLimiter>(std::clamp(ceiling, -60.0, 0.0));
    }
}

CompressorProcessor::~CompressorProcessor() = default;

void CompressorProcessor::prepare(const AudioProcessSetup& setup)
{
    if (m_gate)
        m_gate->prepare(setup);
    m_stage.prepare(setup.sampleRate, setup.channels);
    if (m_limiter)
        m_limiter->prepare(setup);
}

void CompressorProcessor::process(float* interleaved, int frames)
{
    if (m_gate)
        m_gate->process(interleaved, frames);
    // `enabled` is not consulted here: the factories settle it, and a processor constructed
    // directly runs whatever that flag says.
    if (m_settings.compresses())
        m_stage.process(interleaved, frames);
    if (m_limiter)
        m_limiter->process(interleaved, frames);
}

int CompressorProcessor::latencyFrames() const
{
    // The parts run in series, so their delays add up; the compressor stage counts as none.
    return (m_gate ? m_gate->latencyFrames() : 0) + (m_limiter ? m_limiter->latencyFrames() : 0);
}

void CompressorProcessor::reset()
{
    if (m_gate)
        m_gate->reset();
    m_stage.reset();
    if (m_limiter)
        m_limiter->reset();
}

float CompressorProcessor::gainReductionDB() const
{
    // Reductions in dB add because the gains multiply. The gate's reduction is left out of the
    // sum.
    return (m_settings.compresses() ? m_stage.gainReductionDB() : 0.0f)
        + (m_limiter ? m_limiter->gainReductionDB() : 0.0f);
}

CompressorSettings CompressorProcessor::settingsOf(const Effect& effect)
{
    const CompressorSettings d;
    constexpr double big = std::numeric_limits<double>::max();
    // The bounds span the whole finite range of double, so no limit is imposed here; stageSettings
    // and the constructor clamp later.
    const auto number = [&](const char* key, double fallback) {
        return EffectParameters::number(effect, QString::fromLatin1(key), fallback, -big, big);
    };
    const auto flag = [&](const char* key, bool fallback) {
        return EffectParameters::flag(effect, QString::fromLatin1(key), fallback);
    };
    CompressorSettings s;
    s.enabled = flag("enabled", d.enabled);
    s.threshold = number("threshold", d.threshold);
    s.ratio = number("ratio", d.ratio);
    s.attack = number("attack", d.attack);
    s.release = number("release", d.release);
    s.makeupGain = number("makeupGain", d.makeupGain);
    s.kneeWidth = number("kneeWidth", d.kneeWidth);
    s.enableLimiter = flag("enableLimiter", d.enableLimiter);
    s.limiterCeiling = number("limiterCeiling", d.limiterCeiling);
    s.enableGate = flag("enableGate", d.enableGate);
    s.gateThreshold = number("gateThreshold", d.gateThreshold);
    s.gateRange = number("gateRange", d.gateRange);
    // Set only when the key is present, so a record without it stays distinct from one that stores
    // true, although both compress.
    if (effect.parameters.contains(QStringLiteral("enableCompressor")))
        s.enableCompressor = flag("enableCompressor", true);
    return s;
}

std::unique_ptr<AudioProcessor> CompressorProcessor::make(const Effect& effect)
{
    const CompressorSettings s = settingsOf(effect);
    // A missing `enableCompressor` counts as on, so an enabled record yields null only if that key
    // is stored as off and the limiter and gate are off too.
    if (!s.enabled || !(s.compresses() || s.enableLimiter || s.enableGate))
        return nullptr;
    return std::make_unique<CompressorProcessor>(s);
}

std::unique_ptr<AudioProcessor> CompressorProcessor::makeChainEntry(const Effect& effect)
{
    // The entry's own switch is the effect's: the registry never makes a disabled one.
    CompressorSettings s = settingsOf(effect);
    s.enabled = true;
    return std::make_unique<CompressorProcessor>(s);
}

} // namespace oryn
