#include "Core/Engine/Audio/Repair/BandGateProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effects/Effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oryn {

namespace {

BiquadCoefficients butterworth(BiquadDesign::Shape shape, double frequency, int rate)
{
    return BiquadDesign{shape, frequency, 0.0, 0.7071067811865476, BiquadDesign::WidthUnit::q}.coefficients(rate);
}

} // namespace

BandGateProcessor::BandGateProcessor(const Settings& settings)
    : m_settings(settings)
{
}

BandGateProcessor::Settings BandGateProcessor::settingsOf(const Effect& effect)
{
    namespace P = EffectParameters;
    Settings s;
    s.thresholdDB = P::number(effect, QStringLiteral("threshold"), -60.0, -100.0, 0.0);
    s.reductionDB = P::number(effect, QStringLiteral("reduction"), 12.0, 0.0, 60.0);
    s.sensitivity = P::number(effect, QStringLiteral("sensitivity"), 0.5, 0.0, 1.0);
    s.lowBand = P::flag(effect, QStringLiteral("lowBandEnabled"), true);
    s.midBand = P::flag(effect, QStringLiteral("midBandEnabled"), true);
    s.highBand = P::flag(effect, QStringLiteral("highBandEnabled"), true);
    s.lowCutoff = P::number(effect, QStringLiteral("lowCutoff"), 80.0, 20.0, 20000.0);
    s.highCutoff = P::number(effect, QStringLiteral("highCutoff"), 8000.0, 20.0, 20000.0);
    return s;
}

void BandGateProcessor::prepare(const AudioProcessSetup& setup)
{
    using Shape = BiquadDesign::Shape;
    m_channels = std::max(setup.channels, 1);
    m_maxBlock = std::max(setup.maxBlockFrames, 1);
    const int rate = std::max(setup.sampleRate, 1);
    const double top = 0.45 * rate;
    const double low = std::clamp(m_settings.lowCutoff, 20.0, top / 2.0);
    const double high = std::clamp(m_settings.highCutoff, low * 1.5, top);
    for (Biquad* f : {&m_low1, &m_low2})
        *f = Biquad(butterworth(Shape::lowPass, low, rate));
    for (Biquad* f : {&m_rest1, &m_rest2})
        *f = Biquad(butterworth(Shape::highPass, low, rate));
    for (Biquad* f : {&m_mid1, &m_mid2})
        *f = Biquad(butterworth(Shape::lowPass, high, rate));
    for (Biquad* f : {&m_high1, &m_high2})
        *f = Biquad(butterworth(Shape::highPass, high, rate));
    for (Biquad* f : {&m_low1, &m_low2, &m_rest1, &m_rest2, &m_mid1, &m_mid2, &m_high1, &m_high2})
        f->prepare(m_channels);
    m_bands.assign(size_t(kBands) * size_t(m_channels) * size_t(m_maxBlock), 0.0f);
    m_levelCoeff = 1.0 - std::exp(-1.0 / (0.010 * rate));
    const double smoothing = 0.005 + 0.195 * (1.0 - m_settings.sensitivity);
    m_gainCoeff = 1.0 - std::exp(-1.0 / (smoothing * rate));
    m_openCoeff = 1.0 - std::exp(-1.0 / (0.001 * rate));
    m_floorGain = std::pow(10.0, -m_settings.reductionDB / 20.0);
    m_thresholdPower = std::pow(10.0, m_settings.thresholdDB / 10.0);
    reset();
}

void BandGateProcessor::reset()
{
    for (Biquad* f : {&m_low1, &m_low2, &m_rest1, &m_rest2, &m_mid1, &m_mid2, &m_high1, &m_high2})
        f->reset();
    m_level.fill(0.0);
    m_gain.fill(1.0);
    m_reductionDB = 0.0f;
}

void BandGateProcessor::process(float* interleaved, int frames)
{
    const bool treat[kBands] = {m_settings.lowBand, m_settings.midBand, m_settings.highBand};
    const size_t stride = size_t(m_channels);
    double deepest = 1.0;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, m_maxBlock);
        float* x = interleaved + size_t(done) * stride;
        const size_t count = size_t(n) * stride;
        float* low = m_bands.data();
        float* mid = low + size_t(m_maxBlock) * stride;
        float* high = mid + size_t(m_maxBlock) * stride;
        std::memcpy(low, x, count * sizeof(float));
        m_low1.process(low, n);
        m_low2.process(low, n);
        std::memcpy(mid, x, count * sizeof(float));
        m_rest1.process(mid, n);
        m_rest2.process(mid, n);
        std::memcpy(high, mid, count * sizeof(float));
        m_mid1.process(mid, n);
        m_mid2.process(mid, n);
        m_high1.process(high, n);
        m_high2.process(high, n);
        float* band[kBands] = {low, mid, high};
        for (int i = 0; i < n; ++i) {
            float sum[16] = {};
            const size_t at = size_t(i) * stride;
            for (int b = 0; b < kBands; ++b) {
                double power = 0.0;
                for (size_t c = 0; c < stride; ++c)
                    power = std::max(power, double(band[b][at + c]) * band[b][at + c]);
                m_level[size_t(b)] += (power - m_level[size_t(b)]) * m_levelCoeff;
                const double target = !treat[b] || m_level[size_t(b)] >= m_thresholdPower ? 1.0 : m_floorGain;
                m_gain[size_t(b)] +=
                    (target - m_gain[size_t(b)]) * (target > m_gain[size_t(b)] ? m_openCoeff : m_gainCoeff);
                deepest = std::min(deepest, m_gain[size_t(b)]);
                const auto g = float(m_gain[size_t(b)]);
                for (size_t c = 0; c < stride && c < 16; ++c)
                    sum[c] += band[b][at + c] * g;
            }
            for (size_t c = 0; c < stride; ++c)
                x[at + c] = c < 16 ? sum[c] : 0.0f;
        }
        done += n;
    }
    m_reductionDB = float(20.0 * std::log10(std::max(deepest, 1e-6)));
}

} // namespace oryn
