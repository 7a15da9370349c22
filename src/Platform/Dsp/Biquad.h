#pragma once

#include "Platform/Dsp/BiquadDesign.h"

#include <vector>

namespace oryn {

/// One second-order filter over interleaved channels, in direct form I: double
/// coefficients, float state per channel. `prepare` allocates; `process` neither
/// allocates nor locks, so it may run on the audio thread. State that decays below
/// the float denormal range is flushed to zero at the end of each block, so a
/// filter left ringing into silence costs no more than one fed with sound.
class Biquad {
public:
    Biquad() = default;
    explicit Biquad(const BiquadCoefficients& coefficients)
        : m_c(coefficients)
    {
    }

    void prepare(int channels);
    /// Takes effect from the next sample; the state is kept (no click on a change).
    void setCoefficients(const BiquadCoefficients& coefficients) { m_c = coefficients; }
    const BiquadCoefficients& coefficients() const { return m_c; }

    /// Filters `frames` interleaved frames of `prepare`'s channel count in place.
    void process(float* interleaved, int frames);
    /// Filters one channel of interleaved audio (`stride` values apart) in place.
    void processChannel(float* samples, int frames, int stride, int channel);
    void reset();
    int channels() const { return int(m_state.size() / 4); }

private:
    BiquadCoefficients m_c;
    std::vector<float> m_state; ///< x1, x2, y1, y2 per channel
};

} // namespace oryn
