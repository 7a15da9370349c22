#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/LimiterTuning.h"

#include <cstdint>
#include <vector>

namespace oryn {

/// A look-ahead limiter that keeps the peak (by default the true peak, 4x
/// oversampled as BS.1770 measures it) at or below its ceiling.
///
///     input -> peak of each frame -> gain it needs (ceiling / peak, at most 1)
///           -> smallest need over the look-ahead -> release towards 1
///           -> averaged over the look-ahead -> applied to the input delayed by it
///
/// Every gain averaged for a frame is at most what that frame needs, so the
/// output never passes the ceiling (up to the interpolator's accuracy), and sound
/// that stays under it passes unchanged, only delayed by `latencyFrames()`.
/// Linked channels share one gain, so the image does not move.
///
/// The registry makes it for the chain entry "audio_limiter" ("ceiling" dBTP,
/// "release" ms); the mix puts one on a bus or the master whose limiter is on.
class TruePeakLimiter : public AudioProcessor {
public:
    static constexpr int kLookAheadFrames = 64;
    /// The interpolator finds a frame's in-between peaks this many frames later.
    static constexpr int kDetectionDelayFrames = 12;

    TruePeakLimiter(double ceilingDB, double releaseMs = 50.0);
    explicit TruePeakLimiter(const LimiterTuning& tuning);
    ~TruePeakLimiter() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override { return m_latency; }
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

    /// The highest input peak of the last block, in dB (the detector's reading).
    float inputPeakDB() const { return m_peakDB; }
    /// Peaks that rose above the threshold after at least 100 ms below it.
    std::int64_t limitingEvents() const { return m_events; }
    const LimiterTuning& tuning() const { return m_t; }

private:
    struct GainPath;

    void findPeaks(float* interleaved, int frames);
    /// Runs `path` over the needs of the next `frames` frames (from m_frame on).
    void gainsOf(GainPath& path, const double* needs, double* gains, int frames) const;

    LimiterTuning m_t;
    int m_phases = 0; ///< in-between points the interpolator reads per sample
    int m_detectionDelay = 0;
    int m_latency = 0;
    double m_ceiling = 1.0;
    double m_threshold = 1.0;
    double m_release = 0.0; ///< per-frame coefficients of the release
    double m_autoFast = 0.0;
    double m_autoSlowAttack = 0.0;
    double m_autoSlowRelease = 0.0;
    int m_channels = 2;
    int m_quietFrames = 0; ///< frames without a peak above the threshold before an event counts
    std::vector<float> m_taps; ///< m_phases rows of 2 * m_detectionDelay taps
    /// Per channel, the interpolator's input: the last samples of the previous
    /// piece, then the piece being measured (with room for a whole vector past it).
    std::vector<float> m_line;
    std::vector<float> m_peaks; ///< per channel, each frame's peak of the piece being measured
    std::vector<float> m_framePeaks; ///< each frame's loudest channel of the piece
    std::vector<float> m_delay; ///< interleaved, m_latency frames, circular
    int m_delayPos = 0;
    std::vector<GainPath> m_paths; ///< one when linked, else one per channel
    std::vector<double> m_needs; ///< per path (per channel when unlinked), each frame's need of the piece
    std::vector<double> m_pathGains; ///< per path, each frame's gain of the piece
    std::int64_t m_frame = 0;
    int m_belowFor = 0;
    std::int64_t m_events = 0;
    float m_reductionDB = 0.0f;
    float m_peakDB = -120.0f;
};

} // namespace oryn
