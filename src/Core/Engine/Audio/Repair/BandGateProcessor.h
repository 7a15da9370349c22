#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Platform/Dsp/Biquad.h"

#include <array>
#include <vector>

namespace oryn {

struct Effect;

/// The "noise_reduction" effect: a noise gate in three bands.
///
///     input -> Linkwitz-Riley crossovers at lowCutoff and highCutoff
///           -> per band: level (10 ms mean square) below `threshold` dB?
///                        gain towards -`reduction` dB, else towards 0 dB
///           -> bands summed
///
/// The gain opens within 1 ms and closes with a smoothing time set by `sensitivity` (1: 5 ms,
/// the gate follows every dip; 0: 200 ms, it rides over short gaps). A band whose
/// toggle is off passes untreated. It adds no delay, so a clip's sound stays in
/// sync with its picture. `bypassed` or a disabled effect passes the sound
/// unchanged. Stored values are clamped (threshold -100…0 dB, reduction 0…60 dB,
/// sensitivity 0…1, cut-offs 20 Hz…0.45 × the rate with the high above the low).
class BandGateProcessor : public AudioProcessor {
public:
    struct Settings {
        double thresholdDB = -60.0;
        double reductionDB = 12.0;
        double sensitivity = 0.5;
        bool lowBand = true;
        bool midBand = true;
        bool highBand = true;
        double lowCutoff = 80.0;
        double highCutoff = 8000.0;

        bool operator==(const Settings&) const = default;
    };

    explicit BandGateProcessor(const Settings& settings);
    static Settings settingsOf(const Effect& effect);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;
    float gainReductionDB() const override { return m_reductionDB; }

private:
    static constexpr int kBands = 3;
    Settings m_settings;
    int m_channels = 2;
    // Crossover filters: two cascaded Butterworth sections make each LR4 slope.
    Biquad m_low1, m_low2, m_rest1, m_rest2, m_mid1, m_mid2, m_high1, m_high2;
    std::vector<float> m_bands; ///< kBands × channels × block, scratch made in prepare
    std::array<double, kBands> m_level{};
    std::array<double, kBands> m_gain{};
    double m_levelCoeff = 0.0;
    double m_gainCoeff = 0.0; ///< closing
    double m_openCoeff = 0.0; ///< opening: 1 ms, so word onsets are not cut
    double m_floorGain = 1.0;
    double m_thresholdPower = 0.0;
    int m_maxBlock = 0;
    float m_reductionDB = 0.0f;
};

} // namespace oryn
