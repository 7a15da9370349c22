#pragma once

namespace oryn {

/// How a `TruePeakLimiter` measures, holds and releases its ceiling.
///
/// `overSampling` (1, 2, 4 or 8; anything else runs as 4) is the factor of the
/// polyphase interpolator that finds the peaks between samples; 1 measures the
/// samples themselves. `lookaheadFrames` is how far ahead the gain starts to move
/// (at least one frame). With `autoRelease` the release follows the programme:
/// quick after a short peak, slow under sustained limiting; otherwise the gain
/// returns with `releaseMs`. Unlinked, every channel has its own gain.
struct LimiterTuning {
    enum class Detection {
        truePeak, ///< the interpolated peak at `overSampling`
        samplePeak, ///< the samples' own peak
        hardClip, ///< no gain: every sample is clipped at the ceiling, no delay
    };

    Detection detection = Detection::truePeak;
    double ceilingDB = -1.0;
    double thresholdDB = -1.0; ///< peaks above it count as limiting events
    int lookaheadFrames = 64;
    double releaseMs = 50.0;
    bool autoRelease = false;
    int overSampling = 4;
    bool linkChannels = true;
    bool clipAfter = false; ///< clip what leaves at the ceiling as a last guard

    bool operator==(const LimiterTuning&) const = default;
};

} // namespace oryn
