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
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * ch;
        for (size_t c = 0; c < ch; ++c) {
            const float v = std::isfinite(frame[c]) ? std::clamp(frame[c], -1.0f, 1.0f) : 0.0f;
            m_in[c * size_t(m_frame) + size_t(m_fill)] = short(std::lround(v * 32767.0f));
            frame[c] = m_out[size_t(m_fill) * ch + c];
        }
        if (++m_fill == m_frame) {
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
