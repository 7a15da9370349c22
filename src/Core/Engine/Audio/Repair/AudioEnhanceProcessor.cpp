#include "Core/Engine/Audio/Repair/AudioEnhanceProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effects/Effect.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AudioEnhanceProcessor::AudioEnhanceProcessor(double noiseRemoval, double humRemoval, bool loudnessEnhance)
    : m_noise(std::isfinite(noiseRemoval) ? std::clamp(noiseRemoval, 0.0, 100.0) / 100.0 : 0.0)
    , m_hum(std::isfinite(humRemoval) ? std::clamp(humRemoval, 0.0, 100.0) / 100.0 : 0.0)
    , m_loudness(loudnessEnhance)
{
    DynamicsStage::Settings s;
    s.thresholdDB = -24.0;
    s.ratio = 3.0;
    s.kneeDB = 6.0;
    s.attackMs = 5.0;
    s.releaseMs = 120.0;
    s.makeupDB = 6.0;
    m_compressor.setSettings(s);
}

std::unique_ptr<AudioProcessor> AudioEnhanceProcessor::make(const Effect& effect)
{
    return std::make_unique<AudioEnhanceProcessor>(
        EffectParameters::number(effect, QStringLiteral("noise_removal"), 0.0, 0.0, 100.0),
        EffectParameters::number(effect, QStringLiteral("hum_removal"), 0.0, 0.0, 100.0),
        EffectParameters::flag(effect, QStringLiteral("loudness_enhance"), false));
}

void AudioEnhanceProcessor::prepare(const AudioProcessSetup& setup)
{
    m_rate = std::max(setup.sampleRate, 400);
    m_channels = std::max(setup.channels, 1);
    m_detector = HumDetector(m_rate);
    m_mono.assign(size_t(std::max(setup.maxBlockFrames, 1)), 0.0f);
    for (Biquad& notch : m_notches)
        notch.prepare(m_channels);
    m_compressor.prepare(m_rate, m_channels);
    m_window = std::max(1, m_rate / 50); // 20 ms
    m_rise = 3.0 * m_window / m_rate; // the floor climbs 3 dB per second
    m_attack = 1.0 - std::exp(-1.0 / (0.002 * m_rate));
    m_release = 1.0 - std::exp(-1.0 / (0.050 * m_rate));
    reset();
}

void AudioEnhanceProcessor::reset()
{
    m_detector.reset();
    m_humHz = 0.0;
    for (Biquad& notch : m_notches)
        notch.reset();
    m_compressor.reset();
    m_filled = 0;
    m_sum = 0.0;
    m_primed = false;
    m_target = m_gain = 1.0;
    m_reductionDB = 0.0f;
}

void AudioEnhanceProcessor::tuneHum(double hz)
{
    m_humHz = hz;
    for (int h = 0; h < 3; ++h) {
        const BiquadDesign d{BiquadDesign::Shape::peaking, hz * (h + 1), -30.0 * m_hum, 0.2,
                             BiquadDesign::WidthUnit::octaves};
        m_notches[size_t(h)].setCoefficients(d.coefficients(m_rate));
    }
}

void AudioEnhanceProcessor::process(float* interleaved, int frames)
{
    const size_t stride = size_t(m_channels);
    const int maxBlock = int(m_mono.size());
    for (size_t i = 0, n = size_t(frames) * stride; i < n; ++i)
        if (!std::isfinite(interleaved[i]))
            interleaved[i] = 0.0f;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, maxBlock);
        float* x = interleaved + size_t(done) * stride;
        if (m_hum > 0.0) {
            for (int i = 0; i < n; ++i) {
                double sum = 0.0;
                for (size_t c = 0; c < stride; ++c)
                    sum += std::isfinite(x[size_t(i) * stride + c]) ? x[size_t(i) * stride + c] : 0.0f;
                m_mono[size_t(i)] = float(sum / double(stride));
            }
            m_detector.feed(m_mono.data(), n);
            if (const auto hz = m_detector.humFrequency(); hz && *hz != m_humHz)
                tuneHum(*hz);
            if (m_humHz > 0.0)
                for (Biquad& notch : m_notches)
                    notch.process(x, n);
        }
        done += n;
    }
    double lowest = 1.0;
    if (m_noise > 0.0) {
        const double floorGain = std::pow(10.0, -24.0 * m_noise / 20.0);
        for (int i = 0; i < frames; ++i) {
            float* frame = interleaved + size_t(i) * stride;
            double power = 0.0;
            for (size_t c = 0; c < stride; ++c) {
                const double v = std::isfinite(frame[c]) ? frame[c] : 0.0;
                power = std::max(power, v * v);
            }
            m_sum += power;
            if (++m_filled == m_window) {
                const double level = m_sum > 1e-20 ? 10.0 * std::log10(m_sum / m_window) : -100.0;
                if (!m_primed) {
                    m_floorDB = level;
                    m_primed = true;
                }
                m_floorDB = level < m_floorDB ? level : m_floorDB + m_rise;
                m_target = level <= m_floorDB + 6.0 ? floorGain : 1.0;
                m_filled = 0;
                m_sum = 0.0;
            }
            m_gain += (m_target - m_gain) * (m_target > m_gain ? m_attack : m_release);
            lowest = std::min(lowest, m_gain);
            const auto g = float(m_gain);
            for (size_t c = 0; c < stride; ++c)
                frame[c] = std::isfinite(frame[c]) ? frame[c] * g : 0.0f;
        }
    }
    if (m_loudness)
        m_compressor.process(interleaved, frames);
    m_reductionDB =
        float(std::min(20.0 * std::log10(lowest), double(m_loudness ? m_compressor.gainReductionDB() : 0.0f)));
}

} // namespace oryn
