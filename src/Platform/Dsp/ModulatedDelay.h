#pragma once

#include <vector>

namespace oryn {

/// A delay line whose length a sine LFO sweeps, over interleaved stereo: the
/// kernel of chorus, flanger and vibrato.
///
///     d(t) = base + depth × sin(2π rate t + phase_ch)      (seconds)
///     line(t) = x(t) + feedback × line(t - d(t))
///     y(t) = dry × x(t) + wet × line(t - d(t))
///
/// The delayed sound is read between samples by linear interpolation. The right
/// channel's LFO runs `stereoPhase` radians ahead of the left's. A rate of 0 holds
/// the delay at base + depth × sin(phase). `prepare` allocates the line for the
/// longest delay; `process` neither allocates nor locks.
class ModulatedDelay {
public:
    struct Tuning {
        double baseMs = 20.0; ///< 0 … 500 ms
        double depthMs = 3.0; ///< 0 … base (the delay never goes below zero)
        double rateHz = 0.8; ///< 0 … 20 Hz
        double feedback = 0.0; ///< -0.95 … 0.95
        double dry = 1.0;
        double wet = 0.7;
        double stereoPhase = 1.5707963267948966;
    };

    void prepare(int sampleRate, const Tuning& tuning);
    void process(float* interleaved, int frames);
    void reset();

    /// The base delay in frames: the lag of a wet-only line (vibrato).
    int baseFrames() const;

private:
    int m_rate = 48000;
    Tuning m_t;
    std::vector<float> m_line; ///< interleaved stereo, circular
    int m_size = 0;
    int m_write = 0;
    double m_sin = 0.0, m_cos = 1.0; ///< the LFO's phase as a unit vector
    double m_step = 0.0;
};

} // namespace oryn
