#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Platform/Dsp/DynamicsStage.h"

#include <memory>

namespace oryn {

struct Effect;
class GateProcessor;
class TruePeakLimiter;

/// The clip's dynamics: the gate when it is on, the compressor (the dynamics
/// stage with the record's static curve and make-up gain) when it is on, then the
/// true-peak limiter at the record's ceiling when it is on.
///
/// The registry makes it for "compressor", whose parameters are the record's
/// fields by name; a missing or non-numeric value takes the record's default.
/// An effect chain's "audio_compressor" entry ("threshold", "ratio", "attack",
/// "release", "makeupGain") is the same record, on while the entry is.
class CompressorProcessor : public AudioProcessor {
public:
    explicit CompressorProcessor(const CompressorSettings& settings);
    ~CompressorProcessor() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;
    /// The compressor's and the limiter's reduction of the last block together.
    float gainReductionDB() const override;

    const CompressorSettings& settings() const { return m_settings; }

    /// The record stored as an effect's parameters.
    static CompressorSettings settingsOf(const Effect& effect);
    /// Null for a record whose `enabled` is off, or with none of its three parts on.
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);
    static std::unique_ptr<AudioProcessor> makeChainEntry(const Effect& effect);

private:
    CompressorSettings m_settings;
    DynamicsStage m_stage;
    std::unique_ptr<GateProcessor> m_gate;
    std::unique_ptr<TruePeakLimiter> m_limiter;
};

} // namespace oryn
