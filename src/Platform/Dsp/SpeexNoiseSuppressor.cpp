#include "Platform/Dsp/SpeexNoiseSuppressor.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

/// The library's 16-bit samples of `count` floats: full scale is 32767, beyond it
/// clamps, a value that is not finite is silence, and halves round away from zero.
/// Written as one straight loop of selects, which the compiler turns into vector
/// code: the fraction left after truncating is exact in float, so comparing it with
/// one half rounds exactly as lround does.
void toLibrarySamples(const float* from, short* to, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const float x = from[i];
        const float v = std::fabs(x) <= std::numeric_limits<float>::max() ? std::min(std::max(x, -1.0f), 1.0f) : 0.0f;
        const float scaled = v * 32767.0f;
        const int whole = int(scaled);
        const float fraction = scaled - float(whole);
        to[i] = short(whole + int(fraction >= 0.5f) - int(fraction <= -0.5f));
    }
}

} // namespace

SpeexNoiseSuppressor::SpeexNoiseSuppressor(int sampleRate, int channels, double maxReductionDB)
    : m_rate(std::clamp(sampleRate, 8000, 384000))
    , m_channels(std::clamp(channels, 1, 64))
    , m_frame(std::max(1, m_rate / 100))
    , m_reduction(std::isfinite(maxReductionDB) ? int(std::lround(std::clamp(maxReductionDB, 0.0, 60.0))) : 24)
{
    for (int c = 0; c < m_channels; ++c) {
        SpeexPreprocessState* state = speex_preprocess_state_init(m_frame, m_rate);
        if (!state) {
            for (void* s : m_states)
                speex_preprocess_state_destroy(static_cast<SpeexPreprocessState*>(s));
            m_states.clear();
            return;
        }
        int on = 1;
        int suppress = -m_reduction;
        speex_preprocess_ctl(state, SPEEX_PREPROCESS_SET_DENOISE, &on);
        speex_preprocess_ctl(state, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
        m_states.push_back(state);
    }
    m_in.assign(size_t(m_frame) * size_t(m_channels), 0);
    m_plane.assign(size_t(m_frame), 0);
    m_out.assign(size_t(m_frame) * size_t(m_channels), 0.0f);
}

SpeexNoiseSuppressor::~SpeexNoiseSuppressor()
{
    for (void* s : m_states)
        speex_preprocess_state_destroy(static_cast<SpeexPreprocessState*>(s));
}

void SpeexNoiseSuppressor::reset()
{
    std::fill(m_in.begin(), m_in.end(), short(0));
    std::fill(m_out.begin(), m_out.end(), 0.0f);
    m_fill = 0;
}

void SpeexNoiseSuppressor::process(float* interleaved, int frames)
{
    if (!isValid())
        return;
    const size_t ch = size_t(m_channels);
    for (int done = 0; done < frames;) {
        // Up to the end of the library's frame: the samples go in as they lie and
        // the frame before comes out in their place, in two straight passes.
        const int n = std::min(frames - done, m_frame - m_fill);
        float* block = interleaved + size_t(done) * ch;
        const size_t count = size_t(n) * ch;
        toLibrarySamples(block, m_in.data() + size_t(m_fill) * ch, count);
        const float* out = m_out.data() + size_t(m_fill) * ch;
        std::copy(out, out + count, block);
        m_fill += n;
        done += n;
        if (m_fill == m_frame) {
            runFrame();
            m_fill = 0;
        }
    }
}

void SpeexNoiseSuppressor::runFrame()
{
    const size_t ch = size_t(m_channels);
    const size_t frame = size_t(m_frame);
    short* samples = m_plane.data();
    for (size_t c = 0; c < ch; ++c) {
        for (size_t k = 0; k < frame; ++k)
            samples[k] = m_in[k * ch + c];
        speex_preprocess_run(static_cast<SpeexPreprocessState*>(m_states[c]), samples);
        for (size_t k = 0; k < frame; ++k)
            m_out[k * ch + c] = float(samples[k]) / 32767.0f;
    }
}

} // namespace oryn
