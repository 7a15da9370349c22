#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <vector>

namespace oryn {

/// A look-ahead limiter that keeps the true peak (4x oversampled, as BS.1770
/// measures it) at or below its ceiling.
///
///     input -> true peak of each frame -> gain it needs (ceiling / peak, at most 1)
///           -> smallest need over the look-ahead -> release towards 1
///           -> averaged over the look-ahead -> applied to the input delayed by it
///
/// Every gain averaged for a frame is at most what that frame needs, so the
/// output never passes the ceiling (up to the interpolator's accuracy), and sound
/// that stays under it passes unchanged, only delayed by `latencyFrames()`. The
/// channels share one gain, so the image does not move.
///
/// The registry makes it for the chain entry "audio_limiter" ("ceiling" dBTP,
/// "release" ms); the mix puts one on a bus or the master whose limiter is on.
class TruePeakLimiter : public AudioProcessor {
public:
    static constexpr int kLookAheadFrames = 64;
    /// The interpolator finds a frame's in-between peaks this many frames later.
    static constexpr int kDetectionDelayFrames = 6;

    TruePeakLimiter(double ceilingDB, double releaseMs = 50.0);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override { return kLookAheadFrames + kDetectionDelayFrames; }
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

private:
    double peakOf(const float* frame);

    double m_ceiling = 1.0;
    double m_releaseMs = 50.0;
    double m_release = 0.0; ///< per-frame smoothing coefficient
    int m_channels = 2;
    // Interpolator history per channel (the last taps of input), newest last.
    std::vector<float> m_history;
    std::vector<float> m_delay; ///< interleaved, latencyFrames() frames, circular
    int m_delayPos = 0;
    std::vector<double> m_need; ///< needed gains of the last kLookAheadFrames + 1 frames, circular
    std::vector<double> m_smoothed; ///< released gains of the last kLookAheadFrames frames, circular
    double m_sum = 0.0;
    double m_released = 1.0;
    int m_pos = 0;
    int m_needPos = 0;
    float m_reductionDB = 0.0f;
};

} // namespace oryn
