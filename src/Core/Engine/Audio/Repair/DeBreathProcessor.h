#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <memory>

namespace oryn {

struct Effect;

/// The "audio_debreath" effect: lowers breaths between phrases as they play.
///
/// The sound is measured in 25 ms windows (as the breath detection does). A
/// running noise floor (falls at once, rises 1 dB per second) and a running speech
/// level (rises at once, falls 1 dB per second) bound a breath band from floor + 6
/// dB to speech − 15 dB; a window inside it is taken for breath and the gain
/// envelope moves to `threshold` dB (the attenuation, -40…-6) with fades of
/// `windowMs` (1…500 ms), and back to 0 dB for anything else. No look-ahead, so
/// no delay; the first fade starts one window into a breath.
class DeBreathProcessor : public AudioProcessor {
public:
    DeBreathProcessor(double attenuationDB, double fadeMs);
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

private:
    double m_attenuation = 0.125;
    double m_fadeMs = 3.0;
    int m_channels = 2;
    int m_window = 1200;
    int m_filled = 0;
    double m_sum = 0.0;
    double m_floorDB = 0.0;
    double m_speechDB = -100.0;
    double m_decayPerWindow = 0.025;
    bool m_primed = false;
    double m_target = 1.0;
    double m_gain = 1.0;
    double m_step = 0.0;
    float m_reductionDB = 0.0f;
};

} // namespace oryn
