#pragma once

#include <array>

namespace oryn {

/// A phaser over interleaved stereo: a chain of first-order all-pass stages whose
/// break frequency a sine LFO sweeps between `minHz` and `maxHz` (geometrically),
/// mixed back with the dry sound. Each stage turns the phase by 2·atan(w / t), with
/// w = tan(π f / fs) and t = tan(π fb / fs) (90° at the break frequency fb); where
/// the chain turns it by an odd multiple of 180° an equal mix cancels: for four
/// stages at w = t·tan(π/8) and w = t·tan(3π/8).
///
///     stage: y = a·x + x1 - a·y1,  a = (tan(π fb / fs) - 1) / (tan(π fb / fs) + 1)
///     out    = dry × x + wet × chain(x + feedback × last chain output)
///
/// A rate of 0 holds the break frequency at the sweep's middle (rotated by the
/// channel's phase). Nothing is allocated.
class AllpassPhaser {
public:
    static constexpr int kMaxStages = 12;
    struct Tuning {
        int stages = 4; ///< 2 … 12, even
        double minHz = 300.0;
        double maxHz = 3000.0;
        double rateHz = 0.5; ///< 0 … 20
        double feedback = 0.0; ///< -0.9 … 0.9
        double dry = 0.5;
        double wet = 0.5;
        double stereoPhase = 1.5707963267948966;
    };

    void prepare(int sampleRate, const Tuning& tuning);
    void process(float* interleaved, int frames);
    void reset();

    /// The break frequency of channel `ch` at the LFO's current phase.
    double breakFrequency(int ch) const;

private:
    int m_rate = 48000;
    Tuning m_t;
    struct Stage {
        float x1 = 0.0f, y1 = 0.0f;
    };
    std::array<std::array<Stage, kMaxStages>, 2> m_stages{};
    float m_last[2] = {0.0f, 0.0f};
    double m_phase = 0.0;
    double m_step = 0.0;
    float m_a[2] = {0.0f, 0.0f}; ///< the stages' coefficient per channel
    int m_count = 0; ///< frames since the coefficients were last set
};

} // namespace oryn
