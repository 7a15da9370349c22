#pragma once

#include <vector>

namespace oryn {

/// A stereo reverberator of the Schroeder–Moorer kind: per channel eight parallel
/// feedback combs, each with a one-pole low-pass in its loop, into four all-pass
/// diffusers in series.
///
///     x -> pre-delay -> sum of 8 combs (feedback g_i, damped) -> 4 all-passes -> wet
///
/// Every comb's feedback is set from the decay time: g_i = 10^(-3 d_i / (T60 fs))
/// for its delay d_i, so each loses 60 dB in `decaySeconds` and so does their sum
/// (at low frequencies; `damping` shortens the decay of the highs). The right
/// channel's delays are a little longer than the left's, which decorrelates the two.
///
/// `prepare` allocates; `process` neither allocates nor locks. Values that decay
/// into the denormal range are flushed to zero.
class ReverbNetwork {
public:
    struct Tuning {
        double decaySeconds = 1.5; ///< RT60, held to 0.05 … 30 s
        double damping = 0.3; ///< 0 … 1: how much faster the highs die away
        double preDelayMs = 0.0; ///< 0 … 200 ms
        double roomScale = 1.0; ///< the delays' length relative to a mid-sized hall, 0.3 … 2
    };

    /// How a reverb's size (0 … 1) sets its decay: 0.3 s for the smallest room, 8 s
    /// for the largest hall, growing geometrically in between.
    static double decayForSize(double size);

    void prepare(int sampleRate, const Tuning& tuning);
    /// Takes a new decay and damping without clearing the tail (no click).
    void setTuning(const Tuning& tuning);
    /// Reads `frames` interleaved stereo frames from `in` and writes the wet sound
    /// (only the reverberation) to `wet`; the two may be the same buffer.
    void process(const float* in, float* wet, int frames);
    void reset();

    /// The comb delays in frames (left channel first), for tests.
    const std::vector<int>& combDelays() const { return m_combDelays; }

private:
    struct Line {
        std::vector<float> buf;
        int pos = 0;
    };
    struct Comb {
        Line line;
        float feedback = 0.0f;
        float store = 0.0f;
    };

    int m_rate = 48000;
    Tuning m_tuning;
    std::vector<int> m_combDelays;
    std::vector<Comb> m_combs; ///< 8 left, then 8 right
    std::vector<Line> m_allpasses; ///< 4 left, then 4 right
    Line m_preDelay[2];
    float m_damp1 = 0.0f, m_damp2 = 1.0f;
};

} // namespace oryn
