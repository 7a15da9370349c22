/*
 * Mixes delayed copies of interleaved stereo into the signal in place, with all taps reading one
 * circular buffer. prepare fixes the delays and gains and clears that buffer; until it has run,
 * process leaves its input unchanged. The write position carries over between process calls, so a
 * stream can come in blocks of differing sizes.
 */
#include "Platform/Dsp/TapDelay.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double finiteIn(double v, double fallback, double lo, double hi)
{
    // std::clamp lets NaN through, so the fallback is chosen first; infinities take it too.
    return std::clamp(std::isfinite(v) ? v : fallback, lo, hi);
}

} // namespace

void TapDelay::prepare(int sampleRate, const Tuning& tuning)
{
    m_rate = std::clamp(sampleRate, 8000, 384000);
    m_t = tuning;
    m_t.tapCount = std::clamp(tuning.tapCount, 0, kMaxTaps);
    m_t.feedback = finiteIn(tuning.feedback, 0.0, -0.95, 0.95);
    m_t.dry = finiteIn(tuning.dry, 1.0, -4.0, 4.0);
    int longest = 1;
    for (int k = 0; k < m_t.tapCount; ++k) {
        const Tap& tap = m_t.taps[size_t(k)];
        const double ms[2] = {tap.leftMs, tap.rightMs};
        for (int ch = 0; ch < 2; ++ch) {
            // Whole frames, as ffmpeg's aecho rounds them: delay × rate / 1000, truncated.
            const double frames = finiteIn(ms[ch], 250.0, 0.0, 4000.0) * m_rate / 1000.0;
            m_delays[size_t(k)][size_t(ch)] = std::max(1, int(frames));
            longest = std::max(longest, m_delays[size_t(k)][size_t(ch)]);
        }
        m_gains[size_t(k)] = float(finiteIn(tap.gain, 0.5, -4.0, 4.0));
    }
    // One frame more than the longest delay, so no tap reads the slot being written: 250 ms at
    // 48,000 Hz is 12,000 frames in a 12,001-frame line.
    m_size = longest + 1;
    m_line.assign(size_t(m_size) * 2, 0.0f);
    m_write = 0;
}

void TapDelay::process(float* io, int frames)
{
    if (m_size == 0)
        return;
    const float fb = float(m_t.feedback), dry = float(m_t.dry);
    const int taps = m_t.tapCount;
    // Where each tap reads, moving on with the write position.
    std::array<std::array<int, 2>, kMaxTaps> read{};
    for (int k = 0; k < taps; ++k)
        for (int ch = 0; ch < 2; ++ch) {
            // In that line, a write position of 0 gives p = -12,000, which wraps to slot 1.
            const int p = m_write - m_delays[size_t(k)][size_t(ch)];
            read[size_t(k)][size_t(ch)] = p < 0 ? p + m_size : p;
        }
    const float* line = m_line.data();
    for (int i = 0; i < frames; ++i) {
        float first[2] = {0.0f, 0.0f};
        float out[2] = {0.0f, 0.0f};
        for (int k = 0; k < taps; ++k) {
            auto& r = read[size_t(k)];
            const float gain = m_gains[size_t(k)];
            const float l = line[size_t(r[0]) * 2], rr = line[size_t(r[1]) * 2 + 1];
            // Feedback takes the first tap before its gain, so the gain changes how loud the
            // repeats sound, not how fast they fade.
            if (k == 0) {
                first[0] = l;
                first[1] = rr;
            }
            out[0] += gain * l;
            out[1] += gain * rr;
            r[0] = r[0] + 1 == m_size ? 0 : r[0] + 1;
            r[1] = r[1] + 1 == m_size ? 0 : r[1] + 1;
        }
        for (int ch = 0; ch < 2; ++ch) {
            const float x = io[2 * i + ch];
            float into = x + fb * first[m_t.crossFeedback ? 1 - ch : ch];
            // A fading feedback tail would otherwise sink into subnormal floats, which many
            // processors handle slowly.
            if (std::fabs(into) < 1e-20f)
                into = 0.0f;
            m_line[size_t(m_write) * 2 + size_t(ch)] = into;
            io[2 * i + ch] = dry * x + out[ch];
        }
        m_write = m_write + 1 == m_size ? 0 : m_write + 1;
    }
}

void TapDelay::reset()
{
    // Delays, gains and size stay, so process can go on without another prepare.
    std::fill(m_line.begin(), m_line.end(), 0.0f);
    m_write = 0;
}

} // namespace oryn
