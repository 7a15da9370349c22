#pragma once

#include <vector>

namespace oryn {

/// A feed-forward downward compressor:
///
///     input -> detector (peak |x| or mean square, attack/release smoothing)
///           -> level in dB -> static curve (threshold, ratio, quadratic soft knee)
///           -> gain = curve - level, at most `maxReductionDB` down (+ make-up)
///           -> applied to the input
///
/// The static curve is the usual one: below `threshold - knee/2` it is the identity,
/// above `threshold + knee/2` it is `threshold + (level - threshold) / ratio`, and in
/// between the quadratic that meets both lines with equal value and slope, so the
/// curve and its first derivative are continuous at both knee edges.
///
/// With `linked` the channels share one detector (the loudest channel drives it)
/// and one gain, so the stereo image stays put. `prepare` allocates; `process`
/// neither allocates nor locks.
class DynamicsStage {
public:
    enum class Detector { peak, rms };

    struct Settings {
        double thresholdDB = -18.0; ///< -80 … 0
        double ratio = 4.0; ///< 1 … 100
        double kneeDB = 6.0; ///< 0 … 40 (0 = hard knee)
        double attackMs = 10.0; ///< 0.01 … 2,000
        double releaseMs = 100.0; ///< 0.1 … 9,000
        double makeupDB = 0.0; ///< -30 … 30
        Detector detector = Detector::rms;
        bool linked = true;
        /// The deepest the gain goes below 0 dB, before the make-up (0 … 600;
        /// the initial 600 leaves the curve as it is).
        double maxReductionDB = 600.0;

        bool operator==(const Settings&) const = default;
        /// The same settings with every value finite and in its range.
        Settings clamped() const;
    };

    DynamicsStage() = default;
    explicit DynamicsStage(const Settings& settings) { setSettings(settings); }

    /// Takes clamped settings; safe between blocks (the detector state is kept).
    void setSettings(const Settings& settings);
    const Settings& settings() const { return m_settings; }
    void prepare(int sampleRate, int channels);
    void process(float* interleaved, int frames);
    void reset();

    /// The static curve: output level in dB for a steady input level in dB.
    static double curveDB(double levelDB, const Settings& settings);
    /// The largest gain reduction of the last block, in dB (0 or negative).
    float gainReductionDB() const { return m_reductionDB; }

private:
    void updateCoefficients();

    Settings m_settings;
    int m_sampleRate = 48000;
    int m_channels = 2;
    double m_attack = 0.0;
    double m_release = 0.0;
    double m_untouchedBelow = 0.0; ///< detector readings below it get no reduction
    std::vector<double> m_envelope; ///< detector state per channel (one when linked)
    // Scratch of the piece being run: the detector's input and its envelope, the
    // curve's reductions, the gains before rounding to float, and the gains.
    std::vector<double> m_pieceInput;
    std::vector<double> m_pieceEnvelope;
    std::vector<double> m_pieceReduction;
    std::vector<double> m_pieceExactGains;
    std::vector<float> m_pieceGains;
    float m_reductionDB = 0.0f;
};

} // namespace oryn
