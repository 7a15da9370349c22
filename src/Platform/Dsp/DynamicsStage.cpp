#include "Platform/Dsp/DynamicsStage.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double clampFinite(double v, double lo, double hi, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

constexpr double kFloor = 1.0e-30;

} // namespace

DynamicsStage::Settings DynamicsStage::Settings::clamped() const
{
    const Settings d;
    Settings s = *this;
    s.thresholdDB = clampFinite(thresholdDB, -80.0, 0.0, d.thresholdDB);
    s.ratio = clampFinite(ratio, 1.0, 100.0, d.ratio);
    s.kneeDB = clampFinite(kneeDB, 0.0, 40.0, d.kneeDB);
    s.attackMs = clampFinite(attackMs, 0.01, 2000.0, d.attackMs);
    s.releaseMs = clampFinite(releaseMs, 0.1, 9000.0, d.releaseMs);
    s.makeupDB = clampFinite(makeupDB, -30.0, 30.0, d.makeupDB);
    s.maxReductionDB = clampFinite(maxReductionDB, 0.0, 600.0, d.maxReductionDB);
    return s;
}

double DynamicsStage::curveDB(double x, const Settings& s)
{
    const double over = x - s.thresholdDB;
    const double slope = 1.0 / s.ratio - 1.0;
    if (s.kneeDB > 0.0 && 2.0 * std::fabs(over) <= s.kneeDB) {
        const double d = over + s.kneeDB / 2.0;
        return x + slope * d * d / (2.0 * s.kneeDB);
    }
    if (over <= 0.0)
        return x;
    return s.thresholdDB + over / s.ratio;
}

void DynamicsStage::setSettings(const Settings& settings)
{
    m_settings = settings.clamped();
    updateCoefficients();
}

void DynamicsStage::prepare(int sampleRate, int channels)
{
    m_sampleRate = std::max(sampleRate, 1);
    m_channels = std::max(channels, 1);
    m_envelope.assign(size_t(m_channels), 0.0);
    updateCoefficients();
}

void DynamicsStage::reset()
{
    std::fill(m_envelope.begin(), m_envelope.end(), 0.0);
    m_reductionDB = 0.0f;
}

void DynamicsStage::updateCoefficients()
{
    // One-pole smoothing reaching 1 - 1/e of a step in the given time.
    m_attack = 1.0 - std::exp(-1000.0 / (m_settings.attackMs * m_sampleRate));
    m_release = 1.0 - std::exp(-1000.0 / (m_settings.releaseMs * m_sampleRate));
}

void DynamicsStage::process(float* interleaved, int frames)
{
    if (m_envelope.size() != size_t(m_channels))
        return;
    const Settings& s = m_settings;
    const bool rms = s.detector == Detector::rms;
    const double makeup = s.makeupDB;
    const auto makeupGain = float(std::pow(10.0, makeup / 20.0));
    double deepest = 0.0;
    const int detectors = s.linked ? 1 : m_channels;
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * size_t(m_channels);
        for (int d = 0; d < detectors; ++d) {
            double in = 0.0;
            if (s.linked) {
                for (int c = 0; c < m_channels; ++c) {
                    const double v = std::isfinite(frame[c]) ? frame[c] : 0.0;
                    in = std::max(in, rms ? v * v : std::fabs(v));
                }
            } else {
                const double v = std::isfinite(frame[d]) ? frame[d] : 0.0;
                in = rms ? v * v : std::fabs(v);
            }
            double& env = m_envelope[size_t(d)];
            env += (in - env) * (in > env ? m_attack : m_release);
            if (env < kFloor)
                env = 0.0;
            const double level = env > kFloor ? (rms ? 10.0 : 20.0) * std::log10(env) : -600.0;
            const double reduction = std::max(curveDB(level, s) - level, -s.maxReductionDB);
            deepest = std::min(deepest, reduction);
            const auto gain = reduction == 0.0 ? makeupGain : float(std::pow(10.0, (reduction + makeup) / 20.0));
            if (s.linked) {
                for (int c = 0; c < m_channels; ++c)
                    frame[c] = std::isfinite(frame[c]) ? frame[c] * gain : 0.0f;
            } else {
                frame[d] = std::isfinite(frame[d]) ? frame[d] * gain : 0.0f;
            }
        }
    }
    m_reductionDB = float(deepest);
}

} // namespace oryn
