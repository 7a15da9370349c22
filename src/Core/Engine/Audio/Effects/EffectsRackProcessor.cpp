/*
 * Plays a rack of effects as a single processor. make() reads the stored record, and the
 * constructor turns its entries into a list of stages through processorFor(), which gives each
 * name fixed settings. The remaining methods pass their call along that list: sound runs through
 * the stages in order and in place, latencies add up, and the output gain comes last. prepare()
 * must run before process(), since it readies the stages and sets the channel count used by the
 * gain.
 */
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"

#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/Dynamics/GateProcessor.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/Effects/ReverbProcessor.h"
#include "Core/Engine/Audio/Effects/StereoKernelProcessor.h"
#include "Core/Engine/Audio/GainProcessor.h"
#include "Core/Engine/Audio/Repair/DeEssProcessor.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Dsp/AllpassPhaser.h"
#include "Platform/Dsp/ModulatedDelay.h"
#include "Platform/Dsp/TapDelay.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Chorus and flanger are the same delay kernel with different tunings. Fields not passed here keep
// the kernel's defaults.
std::unique_ptr<AudioProcessor> modulation(double baseMs, double depthMs, double rateHz, double feedback, double dry,
                                           double wet)
{
    ModulatedDelay::Tuning t;
    t.baseMs = baseMs;
    t.depthMs = depthMs;
    t.rateHz = rateHz;
    t.feedback = feedback;
    t.dry = dry;
    t.wet = wet;
    return std::make_unique<StereoKernelProcessor<ModulatedDelay>>(t);
}

} // namespace

EffectsRackProcessor::EffectsRackProcessor(const EffectsRackSettings& settings)
{
    const double level = std::isfinite(settings.outputLevel) ? std::clamp(settings.outputLevel, -12.0, 12.0) : 0.0;
    // Decibels become a linear factor: 6 dB is about 2.0 and -12 dB about 0.25. A level that is
    // not finite counts as 0 dB.
    m_output = float(std::pow(10.0, level / 20.0));
    // Bypass leaves the list empty and the gain at 1, so process() changes nothing and the latency
    // is 0.
    if (settings.masterBypass) {
        m_output = 1.0f;
        return;
    }
    for (const AudioEffect& entry : settings.effects) {
        // The limit counts stages actually built, so entries that are off or have unknown names do
        // not use it up.
        if (!entry.enabled || int(m_stages.size()) == kMaxStages)
            continue;
        if (auto stage = processorFor(entry.name))
            m_stages.push_back(std::move(stage));
    }
}

EffectsRackProcessor::~EffectsRackProcessor() = default;

std::unique_ptr<AudioProcessor> EffectsRackProcessor::processorFor(const QString& name)
{
    // The comparison is exact, including case, so names must match the catalogue's spelling.
    const auto is = [&](const char* n) { return name == QLatin1String(n); };
    if (is("Gain"))
        return std::make_unique<GainProcessor>(0.0);
    if (is("Compressor"))
        return std::make_unique<CompressorProcessor>(CompressorSettings{});
    if (is("Limiter"))
        return std::make_unique<TruePeakLimiter>(-1.0);
    if (is("Expander/Gate")) {
        GateSettings g;
        g.mode = GateMode::expander;
        g.ratio = 2.0;
        return std::make_unique<GateProcessor>(g);
    }
    if (is("Parametric EQ"))
        return std::make_unique<ParametricEQProcessor>(EQBand::defaultBands());
    // The five zeros are the band gains, which makes this equaliser flat.
    if (is("Channel EQ"))
        return std::make_unique<ParametricEQProcessor>(ParametricEQProcessor::inspectorBands(0, 0, 0, 0, 0));
    if (is("De-Esser"))
        return std::make_unique<DeEssProcessor>(0.5);
    if (is("Adaptive Limiter")) {
        LimiterTuning t;
        t.autoRelease = true;
        return std::make_unique<TruePeakLimiter>(t);
    }
    if (is("Room Reverb")) {
        ReverbNetwork::Tuning t;
        t.decaySeconds = 0.6;
        t.roomScale = 0.6;
        t.damping = 0.5;
        return std::make_unique<ReverbProcessor>(t, 0.25);
    }
    if (is("Reverb")) {
        ReverbNetwork::Tuning t;
        t.decaySeconds = 2.4;
        t.roomScale = 1.2;
        t.damping = 0.3;
        t.preDelayMs = 20.0;
        return std::make_unique<ReverbProcessor>(t, 0.3);
    }
    if (is("Multi-Tap Delay")) {
        TapDelay::Tuning t;
        t.tapCount = 3;
        // The first two values are the left and right delay times in milliseconds, the third is
        // the level of the tap.
        t.taps[0] = {125.0, 125.0, 0.5};
        t.taps[1] = {250.0, 250.0, 0.35};
        t.taps[2] = {375.0, 375.0, 0.25};
        return std::make_unique<StereoKernelProcessor<TapDelay>>(t);
    }
    if (is("Stereo Delay")) {
        TapDelay::Tuning t;
        t.tapCount = 1;
        t.taps[0] = {250.0, 375.0, 0.4};
        t.feedback = 0.35;
        // Feedback crosses to the other side, which makes the repeats alternate between left and
        // right.
        t.crossFeedback = true;
        return std::make_unique<StereoKernelProcessor<TapDelay>>(t);
    }
    if (is("Chorus"))
        return modulation(20.0, 3.0, 0.8, 0.0, 1.0, 0.5);
    if (is("Flanger"))
        return modulation(3.0, 2.0, 0.25, 0.5, 0.7, 0.7);
    if (is("Phaser"))
        return std::make_unique<StereoKernelProcessor<AllpassPhaser>>(AllpassPhaser::Tuning{});
    // The constructor skips a null result, so an unknown name drops that entry and the rest of the
    // rack still plays.
    return nullptr;
}

void EffectsRackProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    for (auto& s : m_stages)
        s->prepare(setup);
}

void EffectsRackProcessor::process(float* io, int frames)
{
    for (auto& s : m_stages)
        s->process(io, frames);
    if (m_output != 1.0f) {
        // The product is formed in qsizetype so that a large frame count times the channels does
        // not overflow int.
        for (qsizetype i = 0, n = qsizetype(frames) * m_channels; i < n; ++i)
            io[i] *= m_output;
    }
}

// The stages run one after another, so their delays add: 64 and 100 frames give 164. A negative
// report counts as 0 and cannot hide another stage's delay.
int EffectsRackProcessor::latencyFrames() const
{
    int total = 0;
    for (const auto& s : m_stages)
        total += std::max(s->latencyFrames(), 0);
    return total;
}

void EffectsRackProcessor::reset()
{
    for (auto& s : m_stages)
        s->reset();
}

// Reductions are negative decibels, so the smallest value is the deepest. Stages at -3 and -6 dB
// report -6, not their sum, and a rack without stages reports 0.
float EffectsRackProcessor::gainReductionDB() const
{
    float deepest = 0.0f;
    for (const auto& s : m_stages)
        deepest = std::min(deepest, s->gainReductionDB());
    return deepest;
}

// Missing settings, a value that is not text, and text that does not parse or convert each give
// null. Unlike the creative effects, the rack has no default to fall back on.
std::unique_ptr<AudioProcessor> EffectsRackProcessor::make(const Effect& effect)
{
    const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
    const QString* text = it == effect.parameters.constEnd() ? nullptr : it->asString();
    if (!text)
        return nullptr;
    const auto parsed = parseJson(text->toUtf8());
    EffectsRackSettings settings;
    if (!parsed || !fromJson(*parsed, settings))
        return nullptr;
    return std::make_unique<EffectsRackProcessor>(settings);
}

} // namespace oryn
