/*
 * Turns measured stereo levels into bar heights and held peaks. A tick first drops expired peaks,
 * then either fades everything while stopped or moves the levels and raises the peaks from them.
 * Both channels share one release time. The static helpers map a fraction to segments without
 * using that state.
 */
#include "Media/Viewer/AudioLevelMeterModel.h"

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

// NaN and infinities count as silence; a clamp alone would let NaN through.
double finiteFraction(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

} // namespace

void AudioLevelMeterModel::tick(qint64 nowMs, bool isPlaying, std::optional<StereoLevel> measured)
{
    if (m_releaseAt && nowMs >= *m_releaseAt) {
        m_peak = {};
        m_releaseAt.reset();
    }
    if (!isPlaying) {
        m_level.left = std::max(0.0, m_level.left - 2 * kDecayRate);
        m_level.right = std::max(0.0, m_level.right - 2 * kDecayRate);
        m_peak.left = std::max(0.0, m_peak.left - 0.5 * kDecayRate);
        m_peak.right = std::max(0.0, m_peak.right - 0.5 * kDecayRate);
        return;
    }
    const StereoLevel target = measured.value_or(StereoLevel{});
    const auto follow = [](double level, double to) {
        to = finiteFraction(to);
        // The fall may undershoot: 0.50 with target 0.48 drops to 0.46, then jumps to 0.48 on the
        // next tick.
        return level < to ? to : std::max(0.0, level - kDecayRate);
    };
    m_level.left = follow(m_level.left, target.left);
    m_level.right = follow(m_level.right, target.right);
    if (m_level.left > m_peak.left) {
        m_peak.left = m_level.left;
        m_releaseAt = nowMs + kPeakHoldMs;
    }
    if (m_level.right > m_peak.right) {
        m_peak.right = m_level.right;
        m_releaseAt = nowMs + kPeakHoldMs;
    }
}

void AudioLevelMeterModel::stopped()
{
    m_level = {};
}

int AudioLevelMeterModel::litSegments(double level, int n)
{
    return std::max(0, static_cast<int>(std::trunc(finiteFraction(level) * n)));
}

AudioLevelMeterModel::Zone AudioLevelMeterModel::zoneOf(int segment, int n)
{
    // With 16 segments, 0–11 are green, 12–13 yellow and 14–15 red.
    if (segment < n - 4)
        return Zone::green;
    if (segment < n - 2)
        return Zone::yellow;
    return Zone::red;
}

int AudioLevelMeterModel::peakMarkerSegment(double peak, int n)
{
    // A peak of 0.5 over 16 segments gives 8 − 1 = 7, the last lit one; silence gives −1, raised
    // to 0 below.
    const int p = std::min(static_cast<int>(std::trunc(finiteFraction(peak) * n)) - 1, n - 1);
    return std::max(p, 0);
}

} // namespace oryn
