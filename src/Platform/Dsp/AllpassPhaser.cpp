/*
 * Sweeps a chain of all-pass stages over stereo audio in place and mixes the result with the
 * input. prepare() bounds the tuning, derives the LFO step and clears the state, so it comes
 * before process(). Filter memory, feedback, LFO phase and the coefficient counter carry over
 * between blocks, so splitting audio into blocks does not restart the sweep.
 */
#include "Platform/Dsp/AllpassPhaser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

double finiteIn(double v, double fallback, double lo, double hi)
{
    return std::clamp(std::isfinite(v) ? v : fallback, lo, hi);
}

} // namespace

void AllpassPhaser::prepare(int sampleRate, const Tuning& tuning)
{
    m_rate = std::clamp(sampleRate, 8000, 384000);
    const Tuning d;
    const double nyquistish = 0.45 * m_rate;
    // Integer division rounds odd counts down to even: 5 becomes 4. The upper bound keeps the
    // stage loop inside the fixed array.
    m_t.stages = std::clamp(tuning.stages / 2 * 2, 2, kMaxStages);
    m_t.minHz = finiteIn(tuning.minHz, d.minHz, 10.0, nyquistish);
    // Using the bounded minHz as the floor keeps the sweep ratio at 1 or more.
    m_t.maxHz = finiteIn(tuning.maxHz, d.maxHz, m_t.minHz, nyquistish);
    m_t.rateHz = finiteIn(tuning.rateHz, d.rateHz, 0.0, 20.0);
    m_t.feedback = finiteIn(tuning.feedback, d.feedback, -0.9, 0.9);
    m_t.dry = finiteIn(tuning.dry, d.dry, -4.0, 4.0);
    m_t.wet = finiteIn(tuning.wet, d.wet, -4.0, 4.0);
    m_t.stereoPhase = finiteIn(tuning.stereoPhase, d.stereoPhase, -10.0, 10.0);
    m_step = 2.0 * std::numbers::pi * m_t.rateHz / m_rate;
    reset();
}

double AllpassPhaser::breakFrequency(int ch) const
{
    const double s = std::sin(m_phase + (ch ? m_t.stereoPhase : 0.0));
    // Equal LFO steps give equal frequency ratios: 300 to 3000 Hz has its middle, at sine 0, near
    // 949 Hz.
    return m_t.minHz * std::pow(m_t.maxHz / m_t.minHz, 0.5 + 0.5 * s);
}

void AllpassPhaser::process(float* io, int frames)
{
    const float dry = float(m_t.dry), wet = float(m_t.wet), fb = float(m_t.feedback);
    // The sweep is slow beside the rate: the coefficients follow it every 16 frames.
    constexpr int kCoefficientFrames = 16;
    for (int i = 0; i < frames; ++i) {
        // reset() zeroes the counter, so the first frame afterwards computes fresh coefficients.
        if (m_count == 0) {
            for (int ch = 0; ch < 2; ++ch) {
                const double t = std::tan(std::numbers::pi * breakFrequency(ch) / m_rate);
                m_a[ch] = float((t - 1.0) / (t + 1.0));
            }
        }
        m_count = m_count + 1 == kCoefficientFrames ? 0 : m_count + 1;
        for (int ch = 0; ch < 2; ++ch) {
            const float x = io[2 * i + ch];
            float v = x + fb * m_last[ch];
            for (int s = 0; s < m_t.stages; ++s) {
                Stage& st = m_stages[size_t(ch)][size_t(s)];
                const float y = m_a[ch] * v + st.x1 - m_a[ch] * st.y1;
                st.x1 = v;
                st.y1 = y;
                v = y;
            }
            m_last[ch] = v;
            io[2 * i + ch] = dry * x + wet * v;
        }
        m_phase += m_step;
        // One subtraction is enough, as the step is at most about 0.016 radians (20 Hz at a rate
        // of 8000).
        if (m_phase > 2.0 * std::numbers::pi)
            m_phase -= 2.0 * std::numbers::pi;
    }
    // State that has decayed into the denormal range is flushed once a block.
    for (auto& channel : m_stages)
        for (Stage& st : channel) {
            if (std::fabs(st.y1) < 1e-20f)
                st.y1 = 0.0f;
            if (std::fabs(st.x1) < 1e-20f)
                st.x1 = 0.0f;
        }
    for (float& last : m_last)
        if (std::fabs(last) < 1e-20f)
            last = 0.0f;
}

void AllpassPhaser::reset()
{
    m_stages = {};
    m_last[0] = m_last[1] = 0.0f;
    m_phase = 0.0;
    m_count = 0;
}

} // namespace oryn
