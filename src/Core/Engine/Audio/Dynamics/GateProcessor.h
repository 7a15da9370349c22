#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Engine/Audio/KeyedEffect.h"

#include <memory>
#include <vector>

namespace oryn {

struct Effect;

/// A noise gate or downward expander with hold, hysteresis and look-ahead.
///
/// The detector is the frame's peak over all channels (the channels share one
/// gain). The gate opens when the level reaches the threshold and starts to close
/// only after it has stayed below threshold - hysteresis for the hold time. Closed,
/// a gate lowers the sound by `rangeDB`; an expander lowers it by
/// (threshold - level) × (ratio - 1), at most `rangeDB`. The gain moves towards
/// its target with the attack time when opening and the release time when
/// closing. With look-ahead the sound is delayed by that much (`latencyFrames`)
/// so the gate is open when a transient arrives.
///
/// The ducker reads a key instead (`processKeyed`): while the key is above the
/// threshold the sound is lowered by (key - threshold) × (1 - 1/ratio), at most
/// `rangeDB`, as a side-chained compressor does; the reduction is held for the
/// hold time and until the key falls below threshold - hysteresis. Here the
/// attack is how fast the sound dips and the release how fast it comes back.
/// Without a key the ducker leaves the sound as it is. On a clip in the mix the
/// key is the timeline's dialogue (KeyedEffect), which `process` then reads.
class GateProcessor : public AudioProcessor, public KeyedEffect {
public:
    explicit GateProcessor(const GateSettings& settings);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    /// Treats `frames` frames with the detector reading `key` (`keyChannels`
    /// interleaved channels, the same rate and length) instead of the sound.
    void processKeyed(float* interleaved, const float* key, int keyChannels, int frames);
    /// The stereo key `process` reads for the next block (the ducker only).
    void setKey(const float* key, int frames) override;
    int latencyFrames() const override { return m_lookAhead; }
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

    bool isOpen() const { return m_open; }

    /// "audio_gate": the record in "settingsJSON", else "threshold" (dB; the
    /// older "thresholdDB" where "threshold" is missing), "rangeDB", "attack",
    /// "hold" and "release" (ms) over the initial settings, as an effect chain's
    /// gate entry stores them. Null for a record that does not read and a
    /// disabled record.
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);

private:
    double targetFor(double peak);
    void run(float* interleaved, const float* key, int keyChannels, int keyFrames, int frames);

    GateSettings m_s;
    int m_channels = 2;
    int m_lookAhead = 0;
    int m_holdFrames = 0;
    double m_attack = 0.0;
    double m_release = 0.0;
    double m_rangeGain = 0.0;
    double m_threshold = 0.01; ///< linear: opens at or above
    double m_closeBelow = 0.007; ///< linear: may close below
    double m_gain = 0.0;
    bool m_open = false;
    int m_holdLeft = 0;
    double m_heldTarget = 1.0; ///< the ducker's reduction while it holds
    std::vector<float> m_delay; ///< interleaved, m_lookAhead frames, circular
    int m_delayPos = 0;
    float m_reductionDB = 0.0f;
    const float* m_key = nullptr;
    int m_keyFrames = 0;
};

} // namespace oryn
