#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <memory>
#include <vector>

namespace oryn {

struct Effect;

/// A clip's effects rack as one effect: its switched-on entries in order, each
/// played by the catalogue processor of its name at its "Default" preset, then the
/// output level. "Bypass All" passes the sound as it is.
///
///     Gain 0 dB · Compressor (CompressorSettings' defaults) · Limiter (true peak,
///     -1 dBTP) · Expander/Gate (expander, -40 dB, ratio 2) · Parametric EQ (the
///     default bands) · Channel EQ (the inspector's five bands, flat) · De-Esser
///     (strength 0.5) · Adaptive Limiter (-1 dBTP, programme-dependent release) ·
///     Room Reverb (0.6 s, mix 0.25) · Reverb (2.4 s, mix 0.3) · Multi-Tap Delay
///     (125/250/375 ms at 0.5/0.35/0.25) · Stereo Delay (250/375 ms, feedback 0.35,
///     ping-pong, wet 0.4) · Chorus (20 ± 3 ms, 0.8 Hz, wet 0.5) · Flanger (3 ± 2 ms,
///     0.25 Hz, feedback 0.5) · Phaser (4 stages, 300 Hz … 3 kHz, 0.5 Hz)
///
/// The registry makes it for "audio_effects_rack" (the record in "settingsJSON");
/// null for a record that does not read.
class EffectsRackProcessor : public AudioProcessor {
public:
    explicit EffectsRackProcessor(const EffectsRackSettings& settings);
    ~EffectsRackProcessor() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;
    float gainReductionDB() const override;

    /// The processor of a catalogue entry's name; null for a name the catalogue lacks.
    static std::unique_ptr<AudioProcessor> processorFor(const QString& name);
    /// How many entries sound (switched on, known, and not bypassed).
    int soundingCount() const { return int(m_stages.size()); }

    static std::unique_ptr<AudioProcessor> make(const Effect& effect);
    static constexpr EffectType kEffectType = EffectTypeName::audioEffectsRack;
    /// Entries heard at most: a damaged or hostile record naming thousands of
    /// reverbs would otherwise take the machine's memory.
    static constexpr int kMaxStages = 64;

private:
    std::vector<std::unique_ptr<AudioProcessor>> m_stages;
    float m_output = 1.0f;
    int m_channels = 2;
};

} // namespace oryn
