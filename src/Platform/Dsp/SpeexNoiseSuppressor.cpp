#include "Platform/Dsp/SpeexNoiseSuppressor.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>

namespace oryn {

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
        // Up to the end of the library's frame: each channel's samples go in and the
        // frame before comes out, one channel at a time.
        const int n = std::min(frames - done, m_frame - m_fill);
        float* block = interleaved + size_t(done) * ch;
        for (size_t c = 0; c < ch; ++c) {
            short* in = m_in.data() + c * size_t(m_frame) + size_t(m_fill);
            const float* out = m_out.data() + size_t(m_fill) * ch + c;
            for (int i = 0; i < n; ++i) {
                float& sample = block[size_t(i) * ch + c];
                const float v = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
                // Rounds half away from zero as lround does, without its call: in
                // double the half is added exactly, and the conversion truncates.
                const double scaled = double(v * 32767.0f);
                in[i] = short(int(scaled + std::copysign(0.5, scaled)));
                sample = out[size_t(i) * ch];
            }
        }
        m_fill += n;
        done += n;
        if (m_fill == m_frame) {
            for (size_t c = 0; c < ch; ++c) {
                short* samples = m_in.data() + c * size_t(m_frame);
                speex_preprocess_run(static_cast<SpeexPreprocessState*>(m_states[c]), samples);
                for (int k = 0; k < m_frame; ++k)
                    m_out[size_t(k) * ch + c] = float(samples[k]) / 32767.0f;
            }
            m_fill = 0;
        }
    }
}

} // namespace oryn
