#pragma once

#include <array>
#include <optional>

namespace oryn {

/// Finds mains hum in mono sound: the power at 50 Hz and 60 Hz and their 2nd and
/// 3rd harmonics against the power 5 Hz either side (Goertzel filters over 1 s
/// windows, summed over all the windows seen). A mains frequency counts as hum
/// when its fundamental stands at least 10 dB above its neighbours; when both do,
/// the one whose fundamental stands higher wins. Feeding neither allocates nor
/// locks, so it may run on the audio thread.
class HumDetector {
public:
    static constexpr double kMinimumProminenceDB = 10.0;

    explicit HumDetector(int sampleRate = 48000);

    void feed(const float* mono, int count);
    /// 50 or 60 once a whole window has been seen and one of them is hum.
    std::optional<double> humFrequency() const;
    /// How far the three lines of 50 Hz (0) or 60 Hz (1) stand above their
    /// neighbours on average, in dB (each at least 0); -inf before the first window.
    double prominenceDB(int mains) const;
    /// The peak amplitude (full scale 1) of the 50 Hz (0) or 60 Hz (1) line, as a
    /// steady sine there would have; 0 before the first window.
    double fundamentalAmplitude(int mains) const;
    int windowsSeen() const { return m_windows; }
    void reset();

private:
    double lineDB(int mains, int harmonic) const;
    static constexpr int kLines = 18; ///< 2 mains × 3 harmonics × (line, below, above)
    int m_rate = 48000;
    int m_window = 48000;
    int m_filled = 0;
    int m_windows = 0;
    std::array<double, kLines> m_coeff{};
    std::array<double, kLines> m_s1{}, m_s2{};
    std::array<double, kLines> m_power{};
};

} // namespace oryn
