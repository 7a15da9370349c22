/*
 * Runs a second-order recursive filter in place, one channel at a time, carrying four history
 * values per channel between blocks. prepare() sizes and clears that history, whose length also
 * defines the channel count.
 */
#include "Platform/Dsp/Biquad.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr float kDenormalFloor = 1.0e-30f;

inline void flush(float& v)
{
    if (std::fabs(v) < kDenormalFloor)
        v = 0.0f;
}

} // namespace

void Biquad::prepare(int channels)
{
    m_state.assign(size_t(std::max(channels, 1)) * 4, 0.0f);
}

void Biquad::reset()
{
    std::fill(m_state.begin(), m_state.end(), 0.0f);
}

void Biquad::processChannel(float* samples, int frames, int stride, int channel)
{
    // Before prepare() the channel count is 0, so the samples pass through untouched.
    if (channel < 0 || channel >= channels())
        return;
    float* s = m_state.data() + size_t(channel) * 4;
    float x1 = s[0], x2 = s[1], y1 = s[2], y2 = s[3];
    const double b0 = m_c.b0, b1 = m_c.b1, b2 = m_c.b2, a1 = m_c.a1, a2 = m_c.a2;
    for (int i = 0; i < frames; ++i) {
        float& v = samples[size_t(i) * size_t(stride) + size_t(channel)];
        // A NaN or infinity let into the history would keep feeding back through y1 and y2, so it
        // is replaced by silence.
        const float x0 = std::isfinite(v) ? v : 0.0f;
        const auto y0 = float(b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2);
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y0;
        v = y0;
    }
    flush(x1);
    flush(x2);
    flush(y1);
    flush(y2);
    s[0] = x1;
    s[1] = x2;
    s[2] = y1;
    s[3] = y2;
}

void Biquad::process(float* interleaved, int frames)
{
    const int n = channels();
    for (int c = 0; c < n; ++c)
        processChannel(interleaved, frames, n, c);
}

} // namespace oryn
