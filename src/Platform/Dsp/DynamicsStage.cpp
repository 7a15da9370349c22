#include "Platform/Dsp/DynamicsStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

namespace {

[[gnu::always_inline]] inline double curveOf(double x, const DynamicsStage::Settings& s)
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

} // namespace

double DynamicsStage::curveDB(double x, const Settings& s)
{
    return curveOf(x, s);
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
    // The curve leaves a level alone up to the knee's lower edge (the threshold
    // with a hard knee). Detector readings a hair below that edge's own reading
    // skip the logarithm: their level is under the edge however log10 rounds.
    const double edgeDB = m_settings.thresholdDB - m_settings.kneeDB / 2.0;
    const double scale = m_settings.detector == Detector::rms ? 10.0 : 20.0;
    m_untouchedBelow = std::pow(10.0, edgeDB / scale) * (1.0 - 1e-9);
}

void DynamicsStage::process(float* interleaved, int frames)
{
    if (m_envelope.size() != size_t(m_channels))
        return;
    const Settings& s = m_settings;
    const bool rms = s.detector == Detector::rms;
    const double levelPerNeper = (rms ? 10.0 : 20.0) / std::numbers::ln10;
    const double nepersPerDB = std::numbers::ln10 / 20.0;
    const double makeup = s.makeupDB;
    const auto makeupGain = float(std::pow(10.0, makeup / 20.0));
    const double untouchedBelow = m_untouchedBelow;
    const double attack = m_attack;
    const double release = m_release;
    const int channels = m_channels;
    double deepest = 0.0;
    // The gain for a detector reading: the curve's reduction (none under the
    // knee) and the make-up.
    const auto gainOf = [&](double env) {
        if (env < untouchedBelow || env <= kFloor)
            return makeupGain;
        // dB from the natural logarithm and back through exp: cheaper than log10
        // and pow, and the same to well under a float's precision.
        const double level = std::log(env) * levelPerNeper;
        const double reduction = std::max(curveOf(level, s) - level, -s.maxReductionDB);
        deepest = std::min(deepest, reduction);
        return reduction == 0.0 ? makeupGain : float(std::exp((reduction + makeup) * nepersPerDB));
    };
    if (s.linked) {
        double env = m_envelope.front();
        for (int i = 0; i < frames; ++i) {
            float* frame = interleaved + size_t(i) * size_t(channels);
            double in = 0.0;
            for (int c = 0; c < channels; ++c) {
                const double v = std::isfinite(frame[c]) ? frame[c] : 0.0;
                in = std::max(in, rms ? v * v : std::fabs(v));
            }
            env += (in - env) * (in > env ? attack : release);
            if (env < kFloor)
                env = 0.0;
            const float gain = gainOf(env);
            for (int c = 0; c < channels; ++c)
                frame[c] = std::isfinite(frame[c]) ? frame[c] * gain : 0.0f;
        }
        m_envelope.front() = env;
    } else {
        for (int i = 0; i < frames; ++i) {
            float* frame = interleaved + size_t(i) * size_t(channels);
            for (int d = 0; d < channels; ++d) {
                const double v = std::isfinite(frame[d]) ? frame[d] : 0.0;
                const double in = rms ? v * v : std::fabs(v);
                double& env = m_envelope[size_t(d)];
                env += (in - env) * (in > env ? attack : release);
                if (env < kFloor)
                    env = 0.0;
                frame[d] = std::isfinite(frame[d]) ? frame[d] * gainOf(env) : 0.0f;
            }
        }
    }
    m_reductionDB = float(deepest);
}

} // namespace oryn
