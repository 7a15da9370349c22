/*
 * Lowers the frequency bins that do not stand clear of a learned noise print. The constructor
 * fixes the settings, prepare sizes the per-channel state from them and must run before process,
 * and process pushes the interleaved audio in place through one Stft per channel, whose callback
 * lands in shape. There the smoothed power and gain of each bin carry over from hop to hop until
 * reset.
 */
#include "Core/Engine/Audio/Repair/SpectralDenoiseProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Platform/Dsp/Stft.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace oryn {

SpectralDenoiseProcessor::SpectralDenoiseProcessor(NoisePrint print, const Settings& settings)
    : m_print(std::move(print))
    , m_settings(settings)
{
    // A reduction that is not finite becomes 0, which puts m_floor at 1 and leaves the sound at
    // its level.
    m_settings.reductionDB = std::isfinite(settings.reductionDB) ? std::clamp(settings.reductionDB, 0.0, 24.0) : 0.0;
    // Staying below 1 matters: at 1 the averages in shape would never take in a new frame.
    m_settings.smoothing = std::isfinite(settings.smoothing) ? std::clamp(settings.smoothing, 0.0, 0.95) : 0.6;
    // Rounds up to a power of two, so 3000 becomes 4096; clamping first keeps the result within
    // 8192.
    m_settings.fftSize = int(std::bit_ceil(unsigned(std::clamp(settings.fftSize, 1024, 8192))));
}

// Defined here because the header only forward-declares Stft, and destroying the unique_ptrs needs
// the complete type.
SpectralDenoiseProcessor::~SpectralDenoiseProcessor() = default;

int SpectralDenoiseProcessor::latencyFrames() const
{
    return m_settings.fftSize;
}

void SpectralDenoiseProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    m_stft.clear();
    for (int c = 0; c < m_channels; ++c)
        m_stft.push_back(std::make_unique<Stft>(m_settings.fftSize));
    const int bins = m_settings.fftSize / 2 + 1;
    m_noise = m_print.atSize(m_settings.fftSize);
    // A print learned at another rate is stretched onto this rate's bins.
    if (m_print.sampleRate > 0 && m_print.sampleRate != setup.sampleRate) {
        std::vector<float> mapped(size_t(bins), 0.0f);
        for (int k = 0; k < bins; ++k) {
            const double hz = double(k) * setup.sampleRate / m_settings.fftSize;
            const int j = int(std::lround(hz * m_settings.fftSize / m_print.sampleRate));
            // A print from 44100 Hz used at 48000 Hz gives bin 100 the noise of bin 109. Bins
            // above the print's highest frequency get zero noise and so pass unreduced.
            mapped[size_t(k)] = j < bins ? m_noise[size_t(j)] : 0.0f;
        }
        m_noise = std::move(mapped);
    }
    m_noise.resize(size_t(bins), 0.0f);
    m_power.assign(size_t(bins) * size_t(m_channels), 0.0f);
    m_gain.assign(size_t(bins) * size_t(m_channels), 1.0f);
    m_floor = float(std::pow(10.0, -m_settings.reductionDB / 20.0));
}

void SpectralDenoiseProcessor::reset()
{
    for (auto& s : m_stft)
        s->reset();
    std::fill(m_power.begin(), m_power.end(), 0.0f);
    std::fill(m_gain.begin(), m_gain.end(), 1.0f);
}

void SpectralDenoiseProcessor::shape(int channel, std::complex<float>* bins, int count)
{
    const float keep = float(m_settings.smoothing);
    float* power = m_power.data() + size_t(channel) * size_t(count);
    float* gain = m_gain.data() + size_t(channel) * size_t(count);
    for (int k = 0; k < count; ++k) {
        const float p = std::norm(bins[k]);
        // The average feeds on itself, so a single NaN or infinite power let in here would stay
        // until reset.
        power[k] = keep * power[k] + (1.0f - keep) * (std::isfinite(p) ? p : 0.0f);
    }
    if (m_settings.linked) {
        // One gain for all channels, from their mean power; the first channel of
        // each hop sets it (the others' power is then one hop old) and all apply it.
        float* shared = m_gain.data();
        if (channel == 0) {
            for (int k = 0; k < count; ++k) {
                float p = 0.0f;
                for (int c = 0; c < m_channels; ++c)
                    p += m_power[size_t(c) * size_t(count) + size_t(k)];
                p /= float(m_channels);
                const float target = p > 0.0f ? std::max(m_floor, 1.0f - 2.0f * m_noise[size_t(k)] / p) : m_floor;
                shared[k] = keep * shared[k] + (1.0f - keep) * target;
            }
        }
        for (int k = 0; k < count; ++k)
            bins[k] *= shared[k];
        return;
    }
    for (int k = 0; k < count; ++k) {
        const float p = power[k];
        // Power at ten times the noise gives 0.8; at twice the noise or less the formula reaches 0
        // or below and the floor takes over, about 0.145 for 16.8 dB. Zero power goes straight to
        // the floor, which avoids the division.
        const float target = p > 0.0f ? std::max(m_floor, 1.0f - 2.0f * m_noise[size_t(k)] / p) : m_floor;
        gain[k] = keep * gain[k] + (1.0f - keep) * target;
        bins[k] *= gain[k];
    }
}

void SpectralDenoiseProcessor::process(float* interleaved, int frames)
{
    // Without a shared gain no channel depends on another, so each runs through the whole block at
    // once, stepping by the channel count.
    if (!m_settings.linked || m_channels == 1) {
        for (int c = 0; c < m_channels; ++c)
            m_stft[size_t(c)]->process(interleaved + c, interleaved + c, frames, m_channels,
                                       [this, c](std::complex<float>* bins, int count) { shape(c, bins, count); });
        return;
    }
    // Linked: step the channels one sample at a time so each hop's frames meet.
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * size_t(m_channels);
        for (int c = 0; c < m_channels; ++c)
            m_stft[size_t(c)]->process(frame + c, frame + c, 1, 1,
                                       [this, c](std::complex<float>* bins, int count) { shape(c, bins, count); });
    }
}

} // namespace oryn
