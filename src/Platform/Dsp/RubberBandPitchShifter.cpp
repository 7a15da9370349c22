#include "Platform/Dsp/RubberBandPitchShifter.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace oryn {

struct RubberBandPitchShifter::Library {
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
};

namespace {

constexpr int kChunkFrames = 1024;

RubberBand::RubberBandStretcher::Options optionsOf(const RubberBandPitchShifter::Setup& s)
{
    using S = RubberBand::RubberBandStretcher;
    S::Options o = S::OptionProcessRealTime;
    // The faster engine takes the library's quickest pitch path and treats the
    // channels apart; the finer one keeps the stereo image and a steady pitch.
    if (s.finer)
        o |= S::OptionEngineFiner | S::OptionChannelsTogether | S::OptionPitchHighConsistency;
    else
        o |= S::OptionEngineFaster | S::OptionChannelsApart | S::OptionPitchHighSpeed;
    o |= s.preserveFormants ? S::OptionFormantPreserved : S::OptionFormantShifted;
    return o;
}

} // namespace

RubberBandPitchShifter::RubberBandPitchShifter(const Setup& setup)
    : m_lib(std::make_unique<Library>())
    , m_setup(setup)
{
    m_setup.sampleRate = std::max(m_setup.sampleRate, 1);
    m_setup.channels = std::max(m_setup.channels, 1);
    // Longer blocks are handed over in pieces of at most kChunkFrames, so the
    // library's buffers and the delay stay the same whatever the caller's block.
    m_setup.maxBlockFrames = std::clamp(m_setup.maxBlockFrames, 1, kChunkFrames);
    if (!std::isfinite(m_setup.pitchScale) || m_setup.pitchScale <= 0.0)
        m_setup.pitchScale = 1.0;
    m_setup.pitchScale = std::clamp(m_setup.pitchScale, 0.125, 8.0);
    if (!std::isfinite(m_setup.formantScale) || m_setup.formantScale < 0.0)
        m_setup.formantScale = 0.0;
    m_setup.formantScale = std::min(m_setup.formantScale, 8.0);

    m_lib->stretcher = std::make_unique<RubberBand::RubberBandStretcher>(
        size_t(m_setup.sampleRate), size_t(m_setup.channels), optionsOf(m_setup), 1.0, m_setup.pitchScale);
    m_lib->stretcher->setMaxProcessSize(size_t(m_setup.maxBlockFrames));
    if (m_setup.formantScale > 0.0)
        m_lib->stretcher->setFormantScale(m_setup.formantScale);
    m_planes.assign(size_t(m_setup.maxBlockFrames) * size_t(m_setup.channels), 0.0f);
    m_planePtrs.resize(size_t(m_setup.channels));
    for (int c = 0; c < m_setup.channels; ++c)
        m_planePtrs[size_t(c)] = m_planes.data() + size_t(c) * size_t(m_setup.maxBlockFrames);
    if (m_setup.variablePitch) {
        // The library's delay differs with the ratio: keep the longest over the range.
        int lag = 0;
        for (const double scale : {0.125, 0.5, 1.0, 2.0, 8.0}) {
            m_lib->stretcher->setPitchScale(scale);
            m_lib->stretcher->reset();
            lag = std::max(lag, measureLag());
        }
        m_lib->stretcher->setPitchScale(m_setup.pitchScale);
        m_latency = lag;
    } else {
        m_latency = measureLag();
    }
    m_fifoCap = m_latency + 2 * m_setup.maxBlockFrames + 1;
    m_fifo.assign(size_t(m_fifoCap) * size_t(m_setup.channels), 0.0f);
    m_lib->stretcher->reset();
    prime();
}

RubberBandPitchShifter::~RubberBandPitchShifter() = default;

int RubberBandPitchShifter::measureLag()
{
    // After priming, the stretcher's output lines up with its input, but it hands
    // sound back a processing step at a time. How far its output falls behind
    // depends only on the engine, the ratio and the block size, so run silence
    // through it once and keep the largest lag as the constant delay.
    auto& rb = *m_lib->stretcher;
    m_latency = 0;
    m_fifoCap = 0;
    prime();
    const int steps = std::max(16 * int(rb.getSamplesRequired()) / m_setup.maxBlockFrames, 64);
    std::int64_t fed = 0, produced = 0;
    int lag = 0;
    for (int k = 0; k < steps; ++k) {
        std::fill(m_planes.begin(), m_planes.end(), 0.0f);
        rb.process(m_planePtrs.data(), size_t(m_setup.maxBlockFrames), false);
        fed += m_setup.maxBlockFrames;
        for (int ready = rb.available(); ready > 0; ready = rb.available()) {
            const int got = int(rb.retrieve(m_planePtrs.data(), size_t(std::min(ready, m_setup.maxBlockFrames))));
            if (got <= 0)
                break;
            const int dropped = std::min(m_discard, got);
            m_discard -= dropped;
            produced += got - dropped;
        }
        lag = std::max(lag, int(fed - produced));
    }
    // Shorter blocks than the ones measured with may catch the lag between two
    // of its samples: one block more covers that.
    return lag + m_setup.maxBlockFrames;
}

void RubberBandPitchShifter::prime()
{
    auto& rb = *m_lib->stretcher;
    std::fill(m_fifo.begin(), m_fifo.end(), 0.0f);
    m_fifoRead = 0;
    m_fifoFill = m_latency; // silence first: the constant delay
    std::fill(m_planes.begin(), m_planes.end(), 0.0f);
    for (int pad = int(rb.getPreferredStartPad()); pad > 0;) {
        const int n = std::min(pad, m_setup.maxBlockFrames);
        rb.process(m_planePtrs.data(), size_t(n), false);
        pad -= n;
    }
    m_discard = int(rb.getStartDelay());
    m_readAhead = m_discard;
}

void RubberBandPitchShifter::setPitchScale(double scale)
{
    if (!std::isfinite(scale) || scale <= 0.0)
        return;
    scale = std::clamp(scale, 0.125, 8.0);
    if (scale == m_setup.pitchScale)
        return;
    m_setup.pitchScale = scale;
    m_lib->stretcher->setPitchScale(scale);
}

void RubberBandPitchShifter::reset()
{
    m_lib->stretcher->reset();
    prime();
}

void RubberBandPitchShifter::process(float* interleaved, int frames)
{
    auto& rb = *m_lib->stretcher;
    const int ch = m_setup.channels;
    for (int at = 0; at < frames;) {
        const int n = std::min(frames - at, m_setup.maxBlockFrames);
        float* block = interleaved + size_t(at) * size_t(ch);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < ch; ++c) {
                const float v = block[size_t(i) * size_t(ch) + size_t(c)];
                m_planePtrs[size_t(c)][i] = std::isfinite(v) ? v : 0.0f;
            }
        rb.process(m_planePtrs.data(), size_t(n), false);
        for (int ready = rb.available(); ready > 0; ready = rb.available()) {
            const int got = int(rb.retrieve(m_planePtrs.data(), size_t(std::min(ready, m_setup.maxBlockFrames))));
            if (got <= 0)
                break;
            int from = 0;
            if (m_discard > 0) {
                from = std::min(m_discard, got);
                m_discard -= from;
            }
            // The ring's write position, wrapped by hand: no division per frame.
            const int room = m_fifoCap - m_fifoFill;
            const int take = std::max(0, std::min(got - from, room));
            int slotAt = (m_fifoRead + m_fifoFill) % m_fifoCap;
            for (int i = from; i < from + take; ++i) {
                float* slot = m_fifo.data() + size_t(slotAt) * size_t(ch);
                for (int c = 0; c < ch; ++c)
                    slot[c] = m_planePtrs[size_t(c)][i];
                if (++slotAt == m_fifoCap)
                    slotAt = 0;
            }
            m_fifoFill += take;
        }
        // Hand out as much as waits; a shortfall (never in steady running) is silence.
        const int handed = std::min(n, m_fifoFill);
        for (int i = 0; i < handed;) {
            // Contiguous frames up to the ring's end, copied at once.
            const int run = std::min(handed - i, m_fifoCap - m_fifoRead);
            const float* slot = m_fifo.data() + size_t(m_fifoRead) * size_t(ch);
            std::copy(slot, slot + size_t(run) * size_t(ch), block + size_t(i) * size_t(ch));
            m_fifoRead += run;
            if (m_fifoRead == m_fifoCap)
                m_fifoRead = 0;
            i += run;
        }
        m_fifoFill -= handed;
        std::fill(block + size_t(handed) * size_t(ch), block + size_t(n) * size_t(ch), 0.0f);
        at += n;
    }
}

} // namespace oryn
