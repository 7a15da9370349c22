#pragma once

#include <array>
#include <optional>

namespace oryn {

/// Finds mains hum in mono sound: the power at 50 Hz and 60 Hz and their 2nd and
/// 3rd harmonics against the power 5 Hz either side (Goertzel filters over 1 s
/// windows, summed over all the windows seen). A mains frequency counts as hum
/// when its fundamental stands at least 10 dB above its neighbours, above every
/// whole frequency 3 to 8 Hz from it (a drum beating at 120 BPM has lines every
/// 2 Hz, its 50 Hz among them) and 3 dB above the frequencies 1 Hz from it (a note
/// at 49 Hz is no mains line); when both do, the one whose fundamental stands
/// higher wins. Feeding neither allocates nor locks, so it may run on the audio
/// thread.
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
    /// Offsets of the fundamental's surround, Hz: ±1, and ±3 to ±8 but ±5 (a line already).
    static constexpr int kSurround = 12;
    static constexpr int kAllLines = kLines + 2 * kSurround;
    bool standsAlone(int mains) const;
    int m_rate = 48000;
    int m_window = 48000;
    int m_filled = 0;
    int m_windows = 0;
    std::array<double, kAllLines> m_coeff{};
    std::array<double, kAllLines> m_s1{}, m_s2{};
    std::array<double, kAllLines> m_power{};
};

} // namespace oryn
