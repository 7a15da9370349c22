#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Platform/Dsp/Biquad.h"
#include "Platform/Dsp/DynamicsStage.h"

#include <vector>

namespace oryn {

/// De-Ess: a split-band compressor on sibilance.
///
///     x -> high band = 4th-order high-pass at 5 kHz, rest = x - high band
///       -> the high band compressed by its own level (threshold -24 - 12 × s dBFS,
///          ratio 2 + 6 × s, 2 ms attack, 60 ms release)
///       -> rest + high band
///
/// The two bands sum back to the input exactly, so sound without sibilance passes
/// unchanged. `strength` s in 0…1.
class DeEssProcessor : public AudioProcessor {
public:
    explicit DeEssProcessor(double strength);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;
    float gainReductionDB() const override { return m_compressor.gainReductionDB(); }

private:
    double m_strength = 0.5;
    int m_channels = 1;
    Biquad m_high1, m_high2;
    DynamicsStage m_compressor;
    std::vector<float> m_band;
};

} // namespace oryn
