#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/NoisePrint.h"

#include <complex>
#include <memory>
#include <vector>

namespace oryn {

class Stft;

/// Spectral noise reduction against a learned print, one STFT per channel:
///
///     |X|² smoothed over time (finesse) -> gain = 1 - 2 × noise / |X|²,
///     at least -reduction dB -> smoothed over time -> applied to the bin
///
/// A bin well above the noise keeps its level; a bin at the noise drops by the
/// full reduction (amount × 24 dB). With `linked` (single channel mode) every
/// channel gets the gain of their mean power, so the image does not wander.
/// Delays by one FFT length (`latencyFrames`); the offline render compensates.
class SpectralDenoiseProcessor : public AudioProcessor {
public:
    struct Settings {
        double reductionDB = 16.8; ///< 0 … 24
        double smoothing = 0.6; ///< 0 … 0.95: how much each frame keeps of the last
        int fftSize = 2048; ///< 1024 … 8192
        bool linked = false;
    };

    SpectralDenoiseProcessor(NoisePrint print, const Settings& settings);
    ~SpectralDenoiseProcessor() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;

private:
    void shape(int channel, std::complex<float>* bins, int count);

    NoisePrint m_print;
    Settings m_settings;
    int m_channels = 1;
    std::vector<std::unique_ptr<Stft>> m_stft;
    std::vector<float> m_noise; ///< per bin, at the FFT size in use
    std::vector<float> m_power; ///< smoothed |X|², per channel and bin
    std::vector<float> m_gain; ///< per channel and bin
    float m_floor = 1.0f;
};

} // namespace oryn
