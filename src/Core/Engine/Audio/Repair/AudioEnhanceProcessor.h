#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Platform/Dsp/Biquad.h"
#include "Platform/Dsp/DynamicsStage.h"
#include "Platform/Dsp/HumDetector.h"

#include <array>
#include <memory>
#include <vector>

namespace oryn {

struct Effect;

/// The inspector's "ai_audio_enhance" effect, in three steps:
///
///     input -> hum removal: cuts at the detected mains frequency and its 2nd and
///              3rd harmonics (-30 dB × hum_removal %, 0.2 octave), once the hum
///              detector has found 50 or 60 Hz hum in the sound heard so far
///           -> noise removal: a gate that lowers the sound by up to 24 dB ×
///              noise_removal % while it sits within 6 dB of a running noise floor
///           -> loudness enhance (when on): a gentle compressor (-24 dB, 3:1, soft
///              knee) with 6 dB make-up
///
/// Percentages are clamped to 0…100. No look-ahead, no delay.
class AudioEnhanceProcessor : public AudioProcessor {
public:
    AudioEnhanceProcessor(double noiseRemoval, double humRemoval, bool loudnessEnhance);
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

    /// The mains frequency being cut, 0 while none was found.
    double humFrequency() const { return m_humHz; }

private:
    void tuneHum(double hz);

    double m_noise = 0.0; ///< 0…1
    double m_hum = 0.0; ///< 0…1
    bool m_loudness = false;
    int m_rate = 48000;
    int m_channels = 2;
    HumDetector m_detector;
    std::vector<float> m_mono;
    double m_humHz = 0.0;
    std::array<Biquad, 3> m_notches;
    DynamicsStage m_compressor;
    // Noise gate state.
    int m_window = 480;
    int m_filled = 0;
    double m_sum = 0.0;
    double m_floorDB = 0.0;
    bool m_primed = false;
    double m_rise = 0.0;
    double m_target = 1.0;
    double m_gain = 1.0;
    double m_attack = 0.0;
    double m_release = 0.0;
    float m_reductionDB = 0.0f;
};

} // namespace oryn
