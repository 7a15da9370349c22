#include "Platform/Dsp/ModulatedDelay.h"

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

void ModulatedDelay::prepare(int sampleRate, const Tuning& tuning)
{
    m_rate = std::clamp(sampleRate, 8000, 384000);
    const Tuning d;
    m_t.baseMs = finiteIn(tuning.baseMs, d.baseMs, 0.0, 500.0);
    m_t.depthMs = finiteIn(tuning.depthMs, d.depthMs, 0.0, m_t.baseMs);
    m_t.rateHz = finiteIn(tuning.rateHz, d.rateHz, 0.0, 20.0);
    m_t.feedback = finiteIn(tuning.feedback, d.feedback, -0.95, 0.95);
    m_t.dry = finiteIn(tuning.dry, d.dry, -4.0, 4.0);
    m_t.wet = finiteIn(tuning.wet, d.wet, -4.0, 4.0);
    m_t.stereoPhase = finiteIn(tuning.stereoPhase, d.stereoPhase, -10.0, 10.0);
    m_size = int(std::ceil((m_t.baseMs + m_t.depthMs) * m_rate / 1000.0)) + 4;
    m_line.assign(size_t(m_size) * 2, 0.0f);
    m_step = 2.0 * std::numbers::pi * m_t.rateHz / m_rate;
    reset();
}

int ModulatedDelay::baseFrames() const
{
    return int(std::lround(m_t.baseMs * m_rate / 1000.0));
}

void ModulatedDelay::process(float* io, int frames)
{
    if (m_size == 0)
        return;
    const double base = m_t.baseMs * m_rate / 1000.0;
    const double depth = m_t.depthMs * m_rate / 1000.0;
    const float fb = float(m_t.feedback), dry = float(m_t.dry), wet = float(m_t.wet);
    // The LFO turns as a unit vector (sin, cos) rotated by the step each frame; the
    // right channel reads it turned by its phase.
    const double stepSin = std::sin(m_step), stepCos = std::cos(m_step);
    const double phaseSin = std::sin(m_t.stereoPhase), phaseCos = std::cos(m_t.stereoPhase);
    for (int i = 0; i < frames; ++i) {
        const double lfo[2] = {m_sin, m_sin * phaseCos + m_cos * phaseSin};
        for (int ch = 0; ch < 2; ++ch) {
            const double delay = base + depth * lfo[ch];
            double readPos = double(m_write) - delay;
            if (readPos < 0)
                readPos += m_size;
            int k = int(readPos);
            if (k >= m_size)
                k -= m_size;
            const int k1 = k + 1 == m_size ? 0 : k + 1;
            const float w = float(readPos - double(int(readPos)));
            const float a = m_line[size_t(k) * 2 + size_t(ch)];
            const float b = m_line[size_t(k1) * 2 + size_t(ch)];
            // At a delay under one frame the newest value is the one being written.
            const float x = io[2 * i + ch];
            const float delayed = delay < 1.0 ? x + (a - x) * float(delay) : a + (b - a) * w;
            float into = x + fb * delayed;
            if (std::fabs(into) < 1e-20f)
                into = 0.0f;
            m_line[size_t(m_write) * 2 + size_t(ch)] = into;
            io[2 * i + ch] = dry * x + wet * delayed;
        }
        m_write = m_write + 1 == m_size ? 0 : m_write + 1;
        const double s = m_sin * stepCos + m_cos * stepSin;
        m_cos = m_cos * stepCos - m_sin * stepSin;
        m_sin = s;
    }
    // Keep the vector's length at one against rounding.
    const double norm = 1.0 / std::sqrt(m_sin * m_sin + m_cos * m_cos);
    m_sin *= norm;
    m_cos *= norm;
}

void ModulatedDelay::reset()
{
    std::fill(m_line.begin(), m_line.end(), 0.0f);
    m_write = 0;
    m_sin = 0.0;
    m_cos = 1.0;
}

} // namespace oryn
