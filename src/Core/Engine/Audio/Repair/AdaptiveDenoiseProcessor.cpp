#include "Core/Engine/Audio/Repair/AdaptiveDenoiseProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Platform/Dsp/Stft.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

// The per-bin loops run over every hop of every channel: straight element-wise
// arithmetic and selects, also built for AVX2 and AVX-512. No product is fused
// into a sum and no sum is reordered (this file's build options), so every copy
// gives the same samples.
#define ORYN_BIN_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

namespace oryn {

namespace {

/// Samples beyond ±10,000 (80 dB over full scale) are held there, so no power
/// overflows a float.
constexpr float kSampleLimit = 10000.0f;
/// The least noise power: below any sound, above zero so ratios stay finite.
constexpr float kLeastNoise = 1e-20f;
/// A ratio to the noise is held at 80 dB, where the gain is 1 to float precision.
constexpr float kMostRatio = 1e8f;
/// The noise's mean power over its smoothed power's running minimum, for the
/// smoothing below: 2 kept the most speech for the deepest cut of the noise on
/// read speech under white and low-frequency noise at 5 to 20 dB SNR.
constexpr float kNoiseOverMinimum = 2.0f;
/// How much the a priori SNR keeps of the last hop's clean estimate.
constexpr float kDecided = 0.98f;
/// The least a priori SNR (-25 dB): fewer isolated tones left in the noise.
constexpr float kLeastPriorSnr = 0.0031623f;
/// The smoothed a priori SNR at which a bin is as likely sound as noise (-6 dB).
constexpr float kEvenSureness = 0.5f;

// Time constants, in seconds.
constexpr double kSmoothSeconds = 0.01;
constexpr double kSurenessSeconds = 0.1;
constexpr double kStartWindowSeconds = 0.3; ///< the minimum's window while settling
constexpr double kWindowSeconds = 1.0; ///< … and after
constexpr double kSettleSeconds = 1.5;

/// Each channel's samples, as the spectrum may take them: not finite is silence,
/// and the rest within the limit.
void sanitise(float* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const float x = samples[i];
        const float size = std::fabs(x);
        samples[i] = size <= kSampleLimit ? x : (size <= FLT_MAX ? std::copysign(kSampleLimit, x) : 0.0f);
    }
}

/// `into[k]` = `keep` × `into[k]` + (1 - `keep`) × `from` over bins k-1, k, k+1
/// weighted ¼ ½ ¼ (at the ends, ½ ½ with the one neighbour).
ORYN_BIN_LOOP void smoothAcross(const float* __restrict from, float* __restrict into, int count, float keep)
{
    const float fresh = 1.0f - keep;
    if (count < 2) {
        into[0] = keep * into[0] + fresh * from[0];
        return;
    }
    into[0] = keep * into[0] + fresh * (0.5f * from[0] + 0.5f * from[1]);
    for (int k = 1; k < count - 1; ++k)
        into[k] = keep * into[k] + fresh * (0.25f * from[k - 1] + 0.5f * from[k] + 0.25f * from[k + 1]);
    into[count - 1] = keep * into[count - 1] + fresh * (0.5f * from[count - 1] + 0.5f * from[count - 2]);
}

ORYN_BIN_LOOP void powerOf(const std::complex<float>* __restrict bins, float* __restrict power, int count)
{
    const float* pairs = reinterpret_cast<const float*>(bins);
    for (int k = 0; k < count; ++k) {
        const float re = pairs[2 * k], im = pairs[2 * k + 1];
        power[k] = re * re + im * im;
    }
}

/// The running minimum over the window under way and the one before it: at a
/// window's end the finished window's minimum becomes the floor and a new one starts.
ORYN_BIN_LOOP void trackMinimum(const float* __restrict smoothed, float* __restrict minimum,
                                float* __restrict windowMinimum, int count, bool restart)
{
    if (restart) {
        for (int k = 0; k < count; ++k) {
            minimum[k] = std::min(windowMinimum[k], smoothed[k]);
            windowMinimum[k] = smoothed[k];
        }
        return;
    }
    for (int k = 0; k < count; ++k) {
        minimum[k] = std::min(minimum[k], smoothed[k]);
        windowMinimum[k] = std::min(windowMinimum[k], smoothed[k]);
    }
}

/// The decided a priori SNR of each bin against the noise its minimum gives.
ORYN_BIN_LOOP void priorSnr(const float* __restrict power, const float* __restrict minimum,
                            const float* __restrict clean, float* __restrict prior, int count)
{
    for (int k = 0; k < count; ++k) {
        const float noise = std::max(kNoiseOverMinimum * minimum[k], kLeastNoise);
        const float posterior = std::min(power[k] / noise, kMostRatio);
        const float decided = std::min(clean[k] / noise, kMostRatio);
        prior[k] = std::max(kDecided * decided + (1.0f - kDecided) * std::max(posterior - 1.0f, 0.0f), kLeastPriorSnr);
    }
}

/// Each bin's gain, weighted by how surely it holds sound, applied; its clean
/// power kept for the next hop's decision.
ORYN_BIN_LOOP void applyGain(std::complex<float>* __restrict bins, const float* __restrict power,
                             const float* __restrict prior, const float* __restrict sureness, float* __restrict clean,
                             int count, float floor)
{
    float* pairs = reinterpret_cast<float*>(bins);
    const float rootFloor = std::sqrt(floor);
    const float even = kEvenSureness * kEvenSureness;
    for (int k = 0; k < count; ++k) {
        const float xi = prior[k];
        const float gain = std::max(xi / (1.0f + xi), floor);
        clean[k] = gain * gain * power[k];
        const float z = sureness[k] * sureness[k];
        const float sound = z / (z + even);
        const float root = sound * std::sqrt(gain) + (1.0f - sound) * rootFloor;
        const float applied = root * root;
        pairs[2 * k] *= applied;
        pairs[2 * k + 1] *= applied;
    }
}

int hopsOf(double seconds, double hopSeconds)
{
    return std::max(1, int(std::lround(seconds / hopSeconds)));
}

} // namespace

AdaptiveDenoiseProcessor::AdaptiveDenoiseProcessor(double maxReductionDB)
    : m_reductionDB(std::isfinite(maxReductionDB) ? std::clamp(maxReductionDB, 0.0, 60.0) : 24.0)
{
}

AdaptiveDenoiseProcessor::~AdaptiveDenoiseProcessor() = default;

void AdaptiveDenoiseProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    const int rate = std::clamp(setup.sampleRate, 8000, 384000);
    // About 20 ms windows at any rate.
    const int fftSize = int(std::bit_ceil(unsigned(rate / 50)));
    m_stft.clear();
    m_state.assign(size_t(m_channels), Channel{});
    for (int c = 0; c < m_channels; ++c)
        m_stft.push_back(std::make_unique<Stft>(fftSize));
    const int bins = m_stft.front()->binCount();
    for (Channel& channel : m_state) {
        for (std::vector<float>* v : channel.arrays())
            v->assign(size_t(bins), 0.0f);
    }
    const double hopSeconds = double(m_stft.front()->hop()) / rate;
    m_smoothKeep = float(std::exp(-hopSeconds / kSmoothSeconds));
    m_surenessKeep = float(std::exp(-hopSeconds / kSurenessSeconds));
    m_startHops = hopsOf(kStartWindowSeconds, hopSeconds);
    m_settledHops = hopsOf(kWindowSeconds, hopSeconds);
    m_settleHops = hopsOf(kSettleSeconds, hopSeconds);
    m_floor = float(std::pow(10.0, -m_reductionDB / 20.0));
}

void AdaptiveDenoiseProcessor::clear(Channel& channel)
{
    for (std::vector<float>* v : channel.arrays())
        std::fill(v->begin(), v->end(), 0.0f);
    channel.hops = 0;
    channel.windowHops = 0;
}

void AdaptiveDenoiseProcessor::reset()
{
    for (auto& stft : m_stft)
        stft->reset();
    for (Channel& channel : m_state)
        clear(channel);
}

int AdaptiveDenoiseProcessor::latencyFrames() const
{
    return m_stft.empty() ? 0 : m_stft.front()->latencyFrames();
}

void AdaptiveDenoiseProcessor::shape(Channel& channel, std::complex<float>* bins, int count)
{
    const bool first = channel.hops == 0;
    powerOf(bins, channel.power.data(), count);
    // The first hop starts the smoothing, both minima and the sureness at its own.
    smoothAcross(channel.power.data(), channel.smoothed.data(), count, first ? 0.0f : m_smoothKeep);
    if (first)
        std::copy(channel.smoothed.begin(), channel.smoothed.end(), channel.windowMinimum.begin());
    const int window = channel.hops < m_settleHops ? m_startHops : m_settledHops;
    const bool restart = first || ++channel.windowHops >= window;
    if (restart)
        channel.windowHops = 0;
    trackMinimum(channel.smoothed.data(), channel.minimum.data(), channel.windowMinimum.data(), count, restart);
    priorSnr(channel.power.data(), channel.minimum.data(), channel.clean.data(), channel.prior.data(), count);
    smoothAcross(channel.prior.data(), channel.sureness.data(), count, first ? 0.0f : m_surenessKeep);
    applyGain(bins, channel.power.data(), channel.prior.data(), channel.sureness.data(), channel.clean.data(), count,
              m_floor);
    ++channel.hops;
}

void AdaptiveDenoiseProcessor::process(float* interleaved, int frames)
{
    if (m_stft.empty() || frames <= 0)
        return;
    sanitise(interleaved, size_t(frames) * size_t(m_channels));
    for (int c = 0; c < m_channels; ++c) {
        Channel& channel = m_state[size_t(c)];
        m_stft[size_t(c)]->process(
            interleaved + c, interleaved + c, frames, m_channels,
            [this, &channel](std::complex<float>* bins, int count) { shape(channel, bins, count); });
    }
}

} // namespace oryn
