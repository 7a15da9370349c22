#include "Core/Engine/Audio/TruePeakLimiter.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

constexpr int kTaps = 2 * TruePeakLimiter::kDetectionDelayFrames; // per phase of the 4x interpolator
constexpr int kPhases = 3; // the three points between two samples

/// Hann-windowed sinc taps of the three in-between phases of a 4x interpolator.
const std::array<std::array<float, kTaps>, kPhases>& phaseTaps()
{
    static const auto taps = [] {
        std::array<std::array<float, kTaps>, kPhases> t{};
        for (int p = 0; p < kPhases; ++p) {
            const double frac = double(p + 1) / 4.0;
            for (int k = 0; k < kTaps; ++k) {
                // Tap k weighs the sample k - kTaps/2 + 1 places from the newest-but-half.
                const double x = double(k - kTaps / 2 + 1) - frac;
                const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kTaps / 2 + 1));
                t[size_t(p)][size_t(k)] = float(sinc * w);
            }
        }
        return t;
    }();
    return taps;
}

} // namespace

TruePeakLimiter::TruePeakLimiter(double ceilingDB, double releaseMs)
    : m_ceiling(std::pow(10.0, (std::isfinite(ceilingDB) ? std::min(ceilingDB, 0.0) : -1.0) / 20.0))
    , m_releaseMs(std::isfinite(releaseMs) ? std::clamp(releaseMs, 1.0, 5000.0) : 50.0)
{
}

void TruePeakLimiter::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    m_release = std::exp(-1.0 / (m_releaseMs * 0.001 * std::max(setup.sampleRate, 1)));
    m_history.assign(size_t(m_channels) * kTaps, 0.0f);
    m_delay.assign(size_t(m_channels) * size_t(latencyFrames()), 0.0f);
    m_need.assign(kLookAheadFrames + 1, 1.0);
    m_smoothed.assign(kLookAheadFrames, 1.0);
    reset();
}

void TruePeakLimiter::reset()
{
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    std::fill(m_need.begin(), m_need.end(), 1.0);
    std::fill(m_smoothed.begin(), m_smoothed.end(), 1.0);
    m_sum = double(kLookAheadFrames);
    m_released = 1.0;
    m_pos = 0;
    m_delayPos = 0;
    m_needPos = 0;
    m_reductionDB = 0.0f;
}

double TruePeakLimiter::peakOf(const float* frame)
{
    const auto& taps = phaseTaps();
    double peak = 0.0;
    for (int c = 0; c < m_channels; ++c) {
        float* h = m_history.data() + size_t(c) * kTaps;
        std::move(h + 1, h + kTaps, h);
        h[kTaps - 1] = frame[c];
        // The in-between points around the sample kTaps/2 places back.
        double local = std::abs(double(h[kTaps / 2 - 1]));
        for (const auto& phase : taps) {
            float acc = 0.0f;
            for (int k = 0; k < kTaps; ++k)
                acc += phase[size_t(k)] * h[k];
            local = std::max(local, double(std::abs(acc)));
        }
        peak = std::max({peak, local, double(std::abs(frame[c]))});
    }
    return peak;
}

void TruePeakLimiter::process(float* interleaved, int frames)
{
    double deepest = 1.0;
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * size_t(m_channels);
        const double peak = peakOf(frame);
        m_need[size_t(m_needPos)] = peak > m_ceiling ? m_ceiling / peak : 1.0;
        m_needPos = (m_needPos + 1) % int(m_need.size());
        const double held = *std::min_element(m_need.begin(), m_need.end());
        m_released = std::min(held, m_release * m_released + (1.0 - m_release) * held);
        m_sum += m_released - m_smoothed[size_t(m_pos)];
        m_smoothed[size_t(m_pos)] = m_released;
        double gain = m_sum / double(kLookAheadFrames);
        if (gain > 1.0 - 1e-9)
            gain = 1.0;
        deepest = std::min(deepest, gain);
        float* delayed = m_delay.data() + size_t(m_delayPos) * size_t(m_channels);
        m_delayPos = (m_delayPos + 1) % latencyFrames();
        for (int c = 0; c < m_channels; ++c) {
            const float out = delayed[c];
            delayed[c] = frame[c];
            frame[c] = gain == 1.0 ? out : float(double(out) * gain);
        }
        m_pos = (m_pos + 1) % kLookAheadFrames;
    }
    m_reductionDB = float(20.0 * std::log10(std::max(deepest, 1e-6)));
}

} // namespace oryn
