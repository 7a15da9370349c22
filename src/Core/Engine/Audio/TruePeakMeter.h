#pragma once

#include <span>
#include <vector>

namespace oryn {

/// The true peak of a signal after ITU-R BS.1770: the largest magnitude of the
/// signal oversampled 4× (2× from 96 kHz, none from 192 kHz) through a 49-tap
/// Hann-windowed sinc interpolator, per channel, never below the sample peak.
///
/// Works on planar blocks as they are decoded, with vector loops over each block
/// (the library's own true peak filters sample by sample and costs several times
/// the rest of a measurement). A block whose sample peak, times the largest gain
/// the interpolator can give, stays at or below the peak found so far cannot raise
/// it, and is not oversampled: the result is the same, only cheaper.
class TruePeakMeter {
public:
    TruePeakMeter(int channels, int sampleRate);

    /// One block of every channel (all the same length).
    void add(std::span<const std::span<const float>> channels);
    /// The largest true peak of any channel so far, linear (0 for silence).
    double peak() const { return m_peak; }

private:
    void oversample(int channel, std::span<const float> block);

    int m_channels;
    int m_factor;
    std::vector<std::vector<float>> m_phases; ///< taps of each output phase
    std::vector<bool> m_passThrough; ///< phases that give the samples themselves
    int m_history; ///< samples of the block before that a phase reaches back to
    double m_maxGain = 1;
    std::vector<std::vector<float>> m_tails; ///< the last `m_history` samples of each channel
    std::vector<float> m_buffer;
    std::vector<float> m_acc;
    double m_peak = 0;
};

} // namespace oryn
