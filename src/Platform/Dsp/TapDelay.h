#pragma once

#include <array>
#include <vector>

namespace oryn {

/// Echoes at whole-frame delays over interleaved stereo: a multi-tap delay (taps
/// heard once each) or a stereo delay (one tap per side that repeats through
/// feedback, optionally crossing to the other side).
///
///     line_ch(t) = x_ch(t) + feedback × tap0 of line_(cross ? other : ch) at t
///     y_ch(t)    = dry × x_ch(t) + Σ_k gain_k × line_ch(t - delay_k,ch)
///
/// With no feedback this is ffmpeg's `aecho` (in_gain = dry, out_gain 1): each tap
/// lands exactly `delay` frames after its sound. `prepare` allocates; `process`
/// neither allocates nor locks.
class TapDelay {
public:
    static constexpr int kMaxTaps = 8;
    struct Tap {
        double leftMs = 250.0; ///< 0 … 4,000 ms
        double rightMs = 250.0;
        double gain = 0.5;
    };
    struct Tuning {
        std::array<Tap, kMaxTaps> taps{};
        int tapCount = 1;
        double feedback = 0.0; ///< -0.95 … 0.95, through the first tap
        bool crossFeedback = false; ///< ping-pong: each side repeats into the other
        double dry = 1.0;
    };

    void prepare(int sampleRate, const Tuning& tuning);
    void process(float* interleaved, int frames);
    void reset();

    /// The delay of tap `k` on channel `ch`, in frames.
    int tapFrames(int k, int ch) const { return m_delays[size_t(k)][size_t(ch)]; }

private:
    int m_rate = 48000;
    Tuning m_t;
    std::array<std::array<int, 2>, kMaxTaps> m_delays{};
    std::array<float, kMaxTaps> m_gains{};
    std::vector<float> m_line; ///< interleaved stereo, circular
    int m_size = 0;
    int m_write = 0;
};

} // namespace oryn
