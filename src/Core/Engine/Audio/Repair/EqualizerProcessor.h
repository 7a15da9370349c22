#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/ORYNEQBand.h"
#include "Platform/Dsp/Biquad.h"

#include <QList>

#include <vector>

namespace oryn {

/// A chain of equaliser bands, each one biquad, in order. Bypassed bands are left
/// out; a band of a pass filter uses Q 0.707 (its bandwidth is not read), a shelf
/// its bandwidth as slope 1. Frequencies, gains and widths are clamped by the
/// kernel (frequency below 0.45 × the rate, gain ±30 dB), so stored values that are
/// NaN or out of range never give NaN samples.
class EqualizerProcessor : public AudioProcessor {
public:
    explicit EqualizerProcessor(QList<ORYNEQBand> bands);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;

    static BiquadDesign designOf(const ORYNEQBand& band);

private:
    QList<ORYNEQBand> m_bands;
    std::vector<Biquad> m_filters;
};

} // namespace oryn
