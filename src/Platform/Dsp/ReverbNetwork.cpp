/*
 * Turns interleaved stereo input into reverberation alone, the two channels never feeding each
 * other. Sizing the delay lines comes first, because the loop gains are derived from their
 * lengths; processing then runs on that stored state until a reset silences it. Each line is a
 * ring whose single position is read and then overwritten, so its length is its delay.
 */
#include "Platform/Dsp/ReverbNetwork.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Mutually prime delays (in frames at 44.1 kHz) that spread the combs' echoes
// evenly; scaled to the rate and the room.
constexpr int kCombTunings[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTunings[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kAllpassFeedback = 0.5f;
// The combs' sum is about eight times the input at low frequencies; this brings
// the wet sound back near the input's level.
constexpr float kInputGain = 0.015f * 2.0f;

// The threshold lies far above the smallest normal float, about 1.2e-38, so a fading loop reaches
// exact zero before denormals can slow it.
inline float flushed(float v)
{
    return std::fabs(v) < 1e-20f ? 0.0f : v;
}

// std::clamp passes NaN through, since its comparisons are false, so callers swap in the fallback
// before clamping.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

double ReverbNetwork::decayForSize(double size)
{
    const double s = std::clamp(finiteOr(size, 0.5), 0.0, 1.0);
    // Size 0.5 gives 0.3 × sqrt(26.7), about 1.55 s.
    return 0.3 * std::pow(8.0 / 0.3, s);
}

void ReverbNetwork::prepare(int sampleRate, const Tuning& tuning)
{
    m_rate = std::clamp(sampleRate, 8000, 384000);
    const double scale = std::clamp(finiteOr(tuning.roomScale, 1.0), 0.3, 2.0) * m_rate / 44100.0;
    m_combDelays.clear();
    m_combs.assign(16, {});
    m_allpasses.assign(8, {});
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 8; ++i) {
            // At 48 kHz and room scale 1 the first comb gets 1116 × 1.0884, rounded to 1215
            // frames, on the left and 1240 on the right.
            const int d = std::max(1, int(std::lround((kCombTunings[i] + ch * kStereoSpread) * scale)));
            m_combDelays.push_back(d);
            m_combs[size_t(ch * 8 + i)].line.buf.assign(size_t(d), 0.0f);
        }
        for (int i = 0; i < 4; ++i) {
            const int d = std::max(1, int(std::lround((kAllpassTunings[i] + ch * kStereoSpread) * scale)));
            m_allpasses[size_t(ch * 4 + i)].buf.assign(size_t(d), 0.0f);
        }
        const int pre = int(std::lround(std::clamp(finiteOr(tuning.preDelayMs, 0.0), 0.0, 200.0) * m_rate / 1000.0));
        // A pre-delay of 0 leaves the buffer empty, which process takes as a bypass.
        m_preDelay[ch].buf.assign(size_t(std::max(pre, 0)), 0.0f);
        m_preDelay[ch].pos = 0;
    }
    // Must come last: the feedback gains are computed from the comb lengths set above.
    setTuning(tuning);
}

void ReverbNetwork::setTuning(const Tuning& tuning)
{
    m_tuning = tuning;
    const double t60 = std::clamp(finiteOr(tuning.decaySeconds, 1.5), 0.05, 30.0);
    for (size_t i = 0; i < m_combs.size(); ++i) {
        const double d = double(m_combs[i].line.buf.size());
        // With 1116 frames at 44.1 kHz and a 1.5 s decay this is 10^-0.0506, about 0.89 per pass.
        m_combs[i].feedback = float(std::pow(10.0, -3.0 * d / (t60 * m_rate)));
    }
    m_damp1 = float(std::clamp(finiteOr(tuning.damping, 0.3), 0.0, 1.0) * 0.4);
    // The weights sum to 1, so the low-pass has unity gain at DC and the feedback alone sets the
    // decay there.
    m_damp2 = 1.0f - m_damp1;
}

void ReverbNetwork::process(const float* in, float* wet, int frames)
{
    if (m_combs.empty())
        return;
    for (int i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            // Each input sample is read before the same index of wet is written, which is what
            // lets both be one buffer.
            float x = in[2 * i + ch] * kInputGain;
            if (Line& pre = m_preDelay[ch]; !pre.buf.empty()) {
                const float delayed = pre.buf[size_t(pre.pos)];
                pre.buf[size_t(pre.pos)] = x;
                pre.pos = pre.pos + 1 == int(pre.buf.size()) ? 0 : pre.pos + 1;
                x = delayed;
            }
            float sum = 0.0f;
            Comb* combs = m_combs.data() + ch * 8;
            for (int c = 0; c < 8; ++c) {
                Comb& comb = combs[c];
                float& slot = comb.line.buf[size_t(comb.line.pos)];
                const float out = slot;
                comb.store = flushed(out * m_damp2 + comb.store * m_damp1);
                slot = flushed(x + comb.store * comb.feedback);
                comb.line.pos = comb.line.pos + 1 == int(comb.line.buf.size()) ? 0 : comb.line.pos + 1;
                sum += out;
            }
            Line* passes = m_allpasses.data() + ch * 4;
            for (int a = 0; a < 4; ++a) {
                Line& line = passes[a];
                float& slot = line.buf[size_t(line.pos)];
                const float delayed = slot;
                slot = flushed(sum + delayed * kAllpassFeedback);
                // A lone 1 entering gives -1 at once, 1 after one line length, then 0.5, halving
                // on each further pass.
                sum = delayed - sum;
                line.pos = line.pos + 1 == int(line.buf.size()) ? 0 : line.pos + 1;
            }
            wet[2 * i + ch] = sum;
        }
    }
}

void ReverbNetwork::reset()
{
    // Only the sound is cleared; lengths and gains stay, so processing can go on without another
    // prepare.
    for (Comb& c : m_combs) {
        std::fill(c.line.buf.begin(), c.line.buf.end(), 0.0f);
        c.line.pos = 0;
        c.store = 0.0f;
    }
    for (Line& l : m_allpasses) {
        std::fill(l.buf.begin(), l.buf.end(), 0.0f);
        l.pos = 0;
    }
    for (Line& l : m_preDelay) {
        std::fill(l.buf.begin(), l.buf.end(), 0.0f);
        l.pos = 0;
    }
}

} // namespace oryn
