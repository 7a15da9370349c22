/*
 * Shifts a clip's pitch by running a RubberBandPitchShifter set up from the stored settings.
 * `make` reads the effect and returns null where there is nothing to do; `prepare` then builds the
 * shifter from `pitchScale` and the formant choices. Before that, `process` leaves the sound as it
 * is and the latency is 0.
 */
#include "Core/Engine/Audio/Dynamics/PitchShiftProcessor.h"

#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Dsp/RubberBandPitchShifter.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

// A rate that is not finite or not positive becomes 1, and others are held to 0.05 … 20, so
// `pitchScale` can divide by it.
PitchShiftProcessor::PitchShiftProcessor(const PitchShiftSettings& settings, double playbackRate)
    : m_settings(settings)
    , m_playbackRate(std::isfinite(playbackRate) && playbackRate > 0.0 ? std::clamp(playbackRate, 0.05, 20.0) : 1.0)
{
}

// Defined here because the header only forward-declares RubberBandPitchShifter, and unique_ptr
// needs the complete type to delete it.
PitchShiftProcessor::~PitchShiftProcessor() = default;

double PitchShiftProcessor::pitchScale() const
{
    // `make` refuses shifts beyond the limit, but the constructor takes any settings, so the bound
    // is applied here too.
    const double shift = std::clamp(std::isfinite(m_settings.totalSemitones()) ? m_settings.totalSemitones() : 0.0,
                                    -kMaxSemitones, kMaxSemitones);
    const double scale = std::pow(2.0, shift / 12.0);
    // With +12 semitones at double speed, 2 / 2 gives 1: the speed change already supplies the
    // octave.
    return m_settings.speedCompensate ? scale / m_playbackRate : scale;
}

void PitchShiftProcessor::prepare(const AudioProcessSetup& setup)
{
    using Algorithm = PitchShiftSettings::PitchAlgorithm;
    RubberBandPitchShifter::Setup s;
    s.sampleRate = setup.sampleRate;
    s.channels = setup.channels;
    s.maxBlockFrames = setup.maxBlockFrames;
    s.pitchScale = pitchScale();
    s.finer = m_settings.algorithm != Algorithm::efficient;
    s.preserveFormants = m_settings.preserveFormants || m_settings.algorithm == Algorithm::voice;
    // Preserved formants win over a set shift, and Voice always preserves them. Otherwise a shift
    // of 1 octave gives a scale of 2.
    if (!s.preserveFormants && std::isfinite(m_settings.formantShift) && m_settings.formantShift != 0.0)
        s.formantScale = std::pow(2.0, std::clamp(m_settings.formantShift, -2.0, 2.0));
    m_shifter = std::make_unique<RubberBandPitchShifter>(s);
}

void PitchShiftProcessor::process(float* interleaved, int frames)
{
    if (m_shifter)
        m_shifter->process(interleaved, frames);
}

int PitchShiftProcessor::latencyFrames() const
{
    return m_shifter ? m_shifter->latencyFrames() : 0;
}

void PitchShiftProcessor::reset()
{
    if (m_shifter)
        m_shifter->reset();
}

std::unique_ptr<AudioProcessor> PitchShiftProcessor::make(const Effect& effect)
{
    PitchShiftSettings settings;
    const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
    if (it != effect.parameters.constEnd()) {
        const QString* text = it->asString();
        // A "settingsJSON" that is present but unreadable ends here; the separate keys are not
        // tried instead.
        if (!text)
            return nullptr;
        auto parsed = parseJson(text->toUtf8());
        if (!parsed || !fromJson(*parsed, settings))
            return nullptr;
    } else {
        // The record starts disabled, so without this the test below would refuse every effect
        // stored as separate keys.
        settings.enabled = true;
        settings.semitones = EffectParameters::number(effect, QStringLiteral("semitones"), 0.0, -1e9, 1e9);
        settings.cents = EffectParameters::number(effect, QStringLiteral("cents"), 0.0, -1e9, 1e9);
        settings.formantShift = EffectParameters::number(effect, QStringLiteral("formantShift"), 0.0, -2.0, 2.0);
    }
    const double shift = settings.totalSemitones();
    if (!settings.enabled || !std::isfinite(shift) || std::fabs(shift) > kMaxSemitones)
        return nullptr;
    const double rate = EffectParameters::number(effect, QStringLiteral("playbackRate"), 1.0, 0.05, 20.0);
    const bool compensates = settings.speedCompensate && rate != 1.0;
    const bool movesFormants = !settings.preserveFormants && settings.formantShift != 0.0;
    // A zero shift can still need work: at double speed with compensation on, the shifter must run
    // at 0.5 to undo the octave.
    if (shift == 0.0 && !compensates && !movesFormants)
        return nullptr;
    return std::make_unique<PitchShiftProcessor>(settings, rate);
}

} // namespace oryn
