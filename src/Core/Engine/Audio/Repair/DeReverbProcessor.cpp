#include "Core/Engine/Audio/Repair/DeReverbProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Platform/Dsp/Stft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

constexpr double kLateDelaySeconds = 0.05;
constexpr float kPowerKeep = 0.9f; // smoothing of |X|² from hop to hop (about 50 ms)
constexpr float kGainKeep = 0.6f; // how slowly a bin's gain falls (it rises at once)

} // namespace

DeReverbProcessor::DeReverbProcessor(const Settings& settings)
    : m_settings(settings)
{
    m_settings.t60Seconds = std::isfinite(settings.t60Seconds) ? std::clamp(settings.t60Seconds, 0.0, 10.0) : 0.0;
    m_settings.strength = std::isfinite(settings.strength) ? std::clamp(settings.strength, 0.0, 1.0) : 0.5;
}

DeReverbProcessor::~DeReverbProcessor() = default;

std::unique_ptr<AudioProcessor> DeReverbProcessor::make(const Effect& effect)
{
    return std::make_unique<DeReverbProcessor>(
        Settings{EffectParameters::number(effect, QStringLiteral("t60"), 0.0, 0.0, 10.0),
                 EffectParameters::number(effect, QStringLiteral("strength"), 0.5, 0.0, 1.0)});
}

int DeReverbProcessor::latencyFrames() const
{
    return m_fftSize;
}

void DeReverbProcessor::prepare(const AudioProcessSetup& setup)
{
    const int rate = std::max(setup.sampleRate, 8000);
    m_channels = std::max(setup.channels, 1);
    m_fftSize = int(std::bit_ceil(unsigned(std::max(256, int(rate * 0.02)))));
    m_stft.clear();
    for (int c = 0; c < m_channels; ++c)
        m_stft.push_back(std::make_unique<Stft>(m_fftSize));
    const int hop = m_stft.front()->hop();
    m_bins = m_stft.front()->binCount();
    m_delayHops = std::max(1, int(std::lround(kLateDelaySeconds * rate / hop)));
    m_ring = m_delayHops + 1;
    m_active = m_settings.t60Seconds >= kDryBelowSeconds;
    const double delta = m_active ? 3.0 * std::numbers::ln10 / m_settings.t60Seconds : 0.0;
    m_decay = float(std::exp(-2.0 * delta * double(m_delayHops * hop) / rate));
    const double s = m_settings.strength;
    m_beta = float(1.0 + s);
    m_floor = float(std::pow(10.0, -(6.0 + 24.0 * s) / 20.0));
    m_history.assign(size_t(m_channels) * size_t(m_ring) * size_t(m_bins), 0.0f);
    m_hopIndex.assign(size_t(m_channels), 0);
    m_gain.assign(size_t(m_channels) * size_t(m_bins), 1.0f);
    m_reductionDB = 0.0f;
}

void DeReverbProcessor::reset()
{
    for (auto& s : m_stft)
        s->reset();
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    std::fill(m_hopIndex.begin(), m_hopIndex.end(), 0);
    std::fill(m_gain.begin(), m_gain.end(), 1.0f);
    m_reductionDB = 0.0f;
}

void DeReverbProcessor::shape(int channel, std::complex<float>* bins, int count)
{
    const size_t stride = size_t(count);
    float* ring = m_history.data() + size_t(channel) * size_t(m_ring) * stride;
    int& hopIndex = m_hopIndex[size_t(channel)];
    const float* previous = ring + size_t((hopIndex + m_ring - 1) % m_ring) * stride;
    float* now = ring + size_t(hopIndex % m_ring) * stride;
    // The slot the newest hop overwrites is the one `m_delayHops` hops back once
    // the ring has turned: read it first.
    const float* late = ring + size_t((hopIndex + 1) % m_ring) * stride;
    float* gain = m_gain.data() + size_t(channel) * stride;
    double kept = 0.0, total = 0.0;
    for (int k = 0; k < count; ++k) {
        const float p = std::norm(bins[k]);
        const float power = kPowerKeep * previous[k] + (1.0f - kPowerKeep) * (std::isfinite(p) ? p : 0.0f);
        const float reverb = hopIndex >= m_delayHops ? m_decay * late[k] : 0.0f;
        now[k] = power;
        float target = 1.0f;
        if (power > 0.0f)
            target = std::max(m_floor, std::sqrt(std::max(0.0f, 1.0f - m_beta * reverb / power)));
        gain[k] = target >= gain[k] ? target : kGainKeep * gain[k] + (1.0f - kGainKeep) * target;
        bins[k] *= gain[k];
        total += p;
        kept += double(p) * gain[k] * gain[k];
    }
    ++hopIndex;
    if (hopIndex >= (1 << 30))
        hopIndex = m_ring + hopIndex % m_ring;
    if (channel == 0)
        m_reductionDB = total > 1e-20 ? float(10.0 * std::log10(std::max(kept / total, 1e-6))) : 0.0f;
}

void DeReverbProcessor::process(float* interleaved, int frames)
{
    for (int c = 0; c < m_channels; ++c) {
        if (!m_active) {
            // Still one FFT length late, so the latency the caller compensates holds.
            m_stft[size_t(c)]->process(interleaved + c, interleaved + c, frames, m_channels,
                                       [](std::complex<float>*, int) {});
            continue;
        }
        m_stft[size_t(c)]->process(interleaved + c, interleaved + c, frames, m_channels,
                                   [this, c](std::complex<float>* bins, int count) { shape(c, bins, count); });
    }
}

} // namespace oryn
