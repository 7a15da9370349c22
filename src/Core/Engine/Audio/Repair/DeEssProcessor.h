#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Platform/Dsp/Biquad.h"
#include "Platform/Dsp/DynamicsStage.h"

#include <memory>
#include <vector>

namespace oryn {

struct Effect;

/// De-Ess: a split-band compressor on sibilance.
///
///     x -> Linkwitz-Riley crossover at 5 kHz (4th-order low and high pass)
///       -> the high band compressed by its own level (threshold -24 - 12 × s dBFS,
///          ratio 2 + 6 × s, 2 ms attack, 60 ms release)
///       -> low band + high band
///
/// The two bands sum to an all-pass of the input: sound without sibilance keeps
/// its level at every frequency. (A high band taken off the input, x - high,
/// would leave most of a tone above the corner in the rest, out of phase, and
/// the compression would hardly be heard.) `strength` s in 0…1.
///
/// The effect chain's de-esser sets the band itself: the crossover sits at
/// `frequency` Hz (2 … 16 kHz), the high band is compressed 4:1 above
/// `thresholdDB` (its RMS level, -60 … 0 dBFS) with the same times, and goes
/// down at most `reductionDB` (0 … 24 dB; 0 leaves every level as it is).
class DeEssProcessor : public AudioProcessor {
public:
    explicit DeEssProcessor(double strength);
    DeEssProcessor(double frequency, double thresholdDB, double reductionDB);

    /// A chain entry "audio_deEsser": "frequency", "threshold" and "reduction".
    static std::unique_ptr<AudioProcessor> makeChainEntry(const Effect& effect);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;
    float gainReductionDB() const override { return m_compressor.gainReductionDB(); }

private:
    double m_frequency = 5000.0;
    DynamicsStage::Settings m_bandSettings;
    int m_channels = 1;
    Biquad m_high1, m_high2, m_low1, m_low2;
    DynamicsStage m_compressor;
    std::vector<float> m_band;
};

} // namespace oryn
