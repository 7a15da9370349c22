#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <complex>
#include <memory>
#include <vector>

namespace oryn {

class Stft;
struct Effect;

/// Shortens a room's tail: late-reverberation suppression in the STFT domain, one
/// transform per channel (about 21 ms windows, hop a quarter of that).
///
///     S(t)  = the bin's power, smoothed over about 50 ms
///     R(t)  = S(t - 50 ms) x e^(-2 delta 50 ms),   delta = 3 ln 10 / T60
///     gain  = sqrt(1 - beta R(t) / S(t)), at least -floor dB, released smoothly
///
/// R is what the room would still ring with from the sound of 50 ms ago if it
/// decayed at the room's rate: in a free decay it is all of S (the bin falls to the
/// floor), under fresh direct sound it is a small part (the bin keeps its level).
/// `strength` 0…1 sets the floor (6…30 dB) and beta (1…2). A room time under
/// 0.1 s is taken for a dry room and the sound passes unchanged.
///
/// The "audio_dereverb" effect: "t60" (seconds, 0…10) and "strength" (0…1).
/// Delays by one FFT length (`latencyFrames`); the mix and the offline render
/// compensate.
class DeReverbProcessor : public AudioProcessor {
public:
    struct Settings {
        double t60Seconds = 0.0;
        double strength = 0.5;
    };
    static constexpr double kDryBelowSeconds = 0.1;

    explicit DeReverbProcessor(const Settings& settings);
    ~DeReverbProcessor() override;
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

private:
    void shape(int channel, std::complex<float>* bins, int count);

    Settings m_settings;
    int m_channels = 1;
    int m_fftSize = 1024;
    int m_delayHops = 9;
    int m_bins = 0;
    int m_ring = 0; ///< hops kept of the smoothed power (delay + 1)
    float m_decay = 0.0f; ///< e^(-2 delta T) over the delay
    float m_beta = 1.0f;
    float m_floor = 1.0f;
    bool m_active = false;
    std::vector<std::unique_ptr<Stft>> m_stft;
    std::vector<float> m_history; ///< per channel: m_ring hops x bins of smoothed power
    std::vector<int> m_hopIndex; ///< per channel: hops seen
    std::vector<float> m_gain; ///< per channel and bin
    float m_reductionDB = 0.0f;
};

} // namespace oryn
