#include "Core/Engine/Audio/TruePeakMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {
constexpr int kTaps = 49;
} // namespace

TruePeakMeter::TruePeakMeter(int channels, int sampleRate)
    : m_channels(std::max(0, channels))
    , m_factor(sampleRate < 96000        ? 4
                   : sampleRate < 192000 ? 2
                                         : 1)
{
    m_phases.resize(size_t(m_factor));
    if (m_factor > 1) {
        for (int j = 0; j < kTaps; ++j) {
            const double m = j - (kTaps - 1) / 2.0;
            const double x = m * std::numbers::pi / m_factor;
            double c = std::abs(m) > 1e-9 ? std::sin(x) / x : 1.0;
            c *= 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * j / (kTaps - 1)));
            m_phases[size_t(j % m_factor)].push_back(float(c));
        }
    } else {
        m_phases[0] = {1.0f};
    }
    size_t longest = 0;
    m_maxGain = 0;
    for (const auto& phase : m_phases) {
        longest = std::max(longest, phase.size());
        double gain = 0;
        for (float c : phase)
            gain += std::abs(c);
        m_maxGain = std::max(m_maxGain, gain);
    }
    m_history = int(longest) - 1;
    // A phase whose only tap of any weight is 1 (the one on the original samples,
    // its other taps fall on the sinc's zeros) hands the samples back: the sample
    // peak already covers it, so it is not filtered.
    for (const auto& phase : m_phases) {
        int weighty = 0;
        bool unit = false;
        for (float c : phase) {
            if (std::abs(c) > 1e-6f) {
                ++weighty;
                unit = std::abs(c - 1.0f) <= 1e-6f;
            }
        }
        m_passThrough.push_back(weighty == 1 && unit);
    }
    m_tails.assign(size_t(m_channels), std::vector<float>(size_t(m_history), 0.0f));
}

void TruePeakMeter::add(std::span<const std::span<const float>> channels)
{
    const int count = std::min<int>(m_channels, int(channels.size()));
    for (int c = 0; c < count; ++c) {
        const std::span<const float> block = channels[size_t(c)];
        if (block.empty())
            continue;
        float samplePeak = 0;
        for (float v : block)
            samplePeak = std::max(samplePeak, std::abs(v));
        float tailPeak = 0;
        for (float v : m_tails[size_t(c)])
            tailPeak = std::max(tailPeak, std::abs(v));
        m_peak = std::max(m_peak, double(samplePeak));
        if (m_factor > 1 && double(std::max(samplePeak, tailPeak)) * m_maxGain > m_peak)
            oversample(c, block);
        // Keep the tail for the next block's first outputs.
        std::vector<float>& tail = m_tails[size_t(c)];
        const size_t n = block.size();
        const size_t h = size_t(m_history);
        if (n >= h) {
            std::copy(block.end() - std::ptrdiff_t(h), block.end(), tail.begin());
        } else {
            std::move(tail.begin() + std::ptrdiff_t(n), tail.end(), tail.begin());
            std::copy(block.begin(), block.end(), tail.end() - std::ptrdiff_t(n));
        }
    }
}

// The filter loops are the whole cost of a measurement; at the project's -O2 the
// compiler leaves them scalar, so this one function asks for its vector code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("O3")
#endif
void TruePeakMeter::oversample(int channel, std::span<const float> block)
{
    const size_t h = size_t(m_history);
    const size_t n = block.size();
    m_buffer.resize(h + n);
    std::copy(m_tails[size_t(channel)].begin(), m_tails[size_t(channel)].end(), m_buffer.begin());
    std::copy(block.begin(), block.end(), m_buffer.begin() + std::ptrdiff_t(h));
    m_acc.resize(n);
    float best = 0;
    const float* x = m_buffer.data() + h; // x[i − k] reaches back into the tail
    for (size_t p = 0; p < m_phases.size(); ++p) {
        if (m_passThrough[p])
            continue;
        const std::vector<float>& phase = m_phases[p];
        std::fill(m_acc.begin(), m_acc.end(), 0.0f);
        float* __restrict acc = m_acc.data();
        for (size_t k = 0; k < phase.size(); ++k) {
            const float c = phase[k];
            const float* __restrict from = x - k;
            for (size_t i = 0; i < n; ++i)
                acc[i] += c * from[i];
        }
        float lowest = 0, highest = 0;
        for (size_t i = 0; i < n; ++i) {
            lowest = std::min(lowest, acc[i]);
            highest = std::max(highest, acc[i]);
        }
        best = std::max(best, std::max(highest, -lowest));
    }
    m_peak = std::max(m_peak, double(best));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

} // namespace oryn
