#pragma once

#include <QtGlobal>

#include <optional>

namespace oryn {

/// Peak sample levels of one stretch of stereo sound, as fractions of full scale.
struct StereoLevel {
    double left = 0;
    double right = 0;
    bool operator==(const StereoLevel&) const = default;
};

/// The transport's stereo level meter: levels measured from the sound being
/// played, with fall-off and peak hold.
///
/// Ticks come at 30 per second from the view. While playing, a level below its
/// measured target jumps to it and otherwise falls by `kDecayRate` per tick, so the
/// display rises at once and falls smoothly. While stopped the levels fall by
/// twice that and the peaks by half of it. A new peak of either channel holds
/// both peaks until `kPeakHoldMs` after the latest new peak, then both drop to 0.
class AudioLevelMeterModel {
public:
    static constexpr int kBarCount = 16;
    static constexpr double kDecayRate = 0.04;
    static constexpr qint64 kPeakHoldMs = 1500;
    static constexpr qint64 kTickMs = 33;

    /// One update at time `nowMs` (any monotonic milliseconds). `measured` is the
    /// level of the sound at the playhead, none when nothing is audible there.
    void tick(qint64 nowMs, bool isPlaying, std::optional<StereoLevel> measured);
    /// Playback stopped: levels go to 0 at once, peaks stay and fade.
    void stopped();

    double levelL() const { return m_level.left; }
    double levelR() const { return m_level.right; }
    double peakL() const { return m_peak.left; }
    double peakR() const { return m_peak.right; }
    bool peakReleasePending() const { return m_releaseAt.has_value(); }

    /// Segments lit for a level: its fraction of `n`, truncated, at least 0.
    static int litSegments(double level, int n = kBarCount);
    enum class Zone { green, yellow, red };
    static Zone zoneOf(int segment, int n = kBarCount);
    /// The segment the peak marker sits on, 0 … n − 1.
    static int peakMarkerSegment(double peak, int n = kBarCount);

private:
    StereoLevel m_level;
    StereoLevel m_peak;
    std::optional<qint64> m_releaseAt;
};

} // namespace oryn
