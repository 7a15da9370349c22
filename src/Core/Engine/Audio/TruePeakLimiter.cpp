#include "Core/Engine/Audio/TruePeakLimiter.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace oryn {

namespace {

constexpr int kTaps = 2 * TruePeakLimiter::kDetectionDelayFrames; // per phase of the interpolator
constexpr double kKaiserBeta = 6.0;
// Frames measured at a time, and each channel's line and peaks: the samples
// before the piece, the piece and room for the vector runs that pass its end.
constexpr int kPiece = 256;
constexpr size_t kPeakStride = kPiece + 32;
constexpr size_t kLineStride = kTaps - 1 + kPeakStride + kTaps;

// The programme-dependent release: a quick follower that recovers from short
// peaks, and a slow one that only sinks under sustained limiting and then holds
// the gain back.
constexpr double kAutoFastMs = 40.0;
constexpr double kAutoSlowAttackMs = 200.0;
constexpr double kAutoSlowReleaseMs = 800.0;

double coefficient(double ms, int rate)
{
    const double frames = ms * 0.001 * rate;
    return frames <= 1.0 ? 0.0 : std::exp(-1.0 / frames);
}

LimiterTuning clampedTuning(LimiterTuning t)
{
    const LimiterTuning d;
    t.ceilingDB = std::isfinite(t.ceilingDB) ? std::clamp(t.ceilingDB, -60.0, 0.0) : d.ceilingDB;
    t.thresholdDB = std::isfinite(t.thresholdDB) ? std::clamp(t.thresholdDB, -120.0, 0.0) : t.ceilingDB;
    t.lookaheadFrames = std::clamp(t.lookaheadFrames, 1, 1 << 14);
    t.releaseMs = std::isfinite(t.releaseMs) ? std::clamp(t.releaseMs, 1.0, 10000.0) : d.releaseMs;
    if (t.overSampling != 1 && t.overSampling != 2 && t.overSampling != 4 && t.overSampling != 8)
        t.overSampling = 4;
    return t;
}

} // namespace

/// One gain of the limiter: the smallest need over the look-ahead (a running
/// minimum), the release and the average over the look-ahead.
struct TruePeakLimiter::GainPath {
    std::vector<double> minValue; ///< increasing needs with the frames they came from
    std::vector<std::int64_t> minFrame;
    int minHead = 0;
    int minCount = 0;
    std::vector<double> smoothed; ///< released gains of the last look-ahead frames, circular
    int pos = 0;
    double sum = 0.0;
    double released = 1.0;
    double fast = 1.0;
    double slow = 1.0;

    void allocate(int lookahead)
    {
        minValue.assign(size_t(lookahead) + 2, 1.0);
        minFrame.assign(size_t(lookahead) + 2, 0);
        smoothed.assign(size_t(lookahead), 1.0);
    }

    void clear()
    {
        minHead = 0;
        minCount = 0;
        std::fill(smoothed.begin(), smoothed.end(), 1.0);
        pos = 0;
        sum = double(smoothed.size());
        released = fast = slow = 1.0;
    }
};

TruePeakLimiter::TruePeakLimiter(double ceilingDB, double releaseMs)
    : TruePeakLimiter([&] {
        LimiterTuning t;
        t.ceilingDB = std::isfinite(ceilingDB) ? std::min(ceilingDB, 0.0) : -1.0;
        t.thresholdDB = t.ceilingDB;
        t.releaseMs = std::isfinite(releaseMs) ? std::clamp(releaseMs, 1.0, 5000.0) : 50.0;
        t.lookaheadFrames = kLookAheadFrames;
        return t;
    }())
{
}

TruePeakLimiter::TruePeakLimiter(const LimiterTuning& tuning)
    : m_t(clampedTuning(tuning))
{
    m_ceiling = std::pow(10.0, m_t.ceilingDB / 20.0);
    m_threshold = std::pow(10.0, m_t.thresholdDB / 20.0);
    const bool interpolates = m_t.detection == LimiterTuning::Detection::truePeak && m_t.overSampling > 1;
    m_phases = interpolates ? m_t.overSampling - 1 : 0;
    m_detectionDelay = interpolates ? kDetectionDelayFrames : 0;
    m_latency = m_t.detection == LimiterTuning::Detection::hardClip ? 0 : m_t.lookaheadFrames + m_detectionDelay;
    // Kaiser-windowed sinc taps of the in-between phases: phase p reads the point
    // (p + 1) / overSampling of the way from the sample kTaps/2 back to the next one.
    m_taps.assign(size_t(m_phases) * kTaps, 0.0f);
    for (int p = 0; p < m_phases; ++p) {
        const double frac = double(p + 1) / double(m_t.overSampling);
        for (int k = 0; k < kTaps; ++k) {
            const double x = double(k - kTaps / 2 + 1) - frac;
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double edge = x / double(kTaps / 2 + 1);
            const double w = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - edge * edge)))
                / std::cyl_bessel_i(0.0, kKaiserBeta);
            m_taps[size_t(p) * kTaps + size_t(k)] = float(sinc * w);
        }
    }
}

TruePeakLimiter::~TruePeakLimiter() = default;

void TruePeakLimiter::prepare(const AudioProcessSetup& setup)
{
    const int rate = std::max(setup.sampleRate, 1);
    m_channels = std::max(setup.channels, 1);
    m_release = coefficient(m_t.releaseMs, rate);
    m_autoFast = coefficient(kAutoFastMs, rate);
    m_autoSlowAttack = coefficient(kAutoSlowAttackMs, rate);
    m_autoSlowRelease = coefficient(kAutoSlowReleaseMs, rate);
    m_quietFrames = std::max(1, rate / 10);
    m_line.assign(size_t(m_channels) * kLineStride, 0.0f);
    m_peaks.assign(size_t(m_channels) * kPeakStride, 0.0f);
    m_framePeaks.assign(kPiece, 0.0f);
    m_delay.assign(size_t(m_channels) * size_t(std::max(m_latency, 1)), 0.0f);
    m_paths.resize(m_t.linkChannels ? 1 : size_t(m_channels));
    m_needs.assign(size_t(m_channels) * kPiece, 1.0);
    m_pathGains.assign(m_paths.size() * kPiece, 1.0);
    for (GainPath& path : m_paths)
        path.allocate(m_t.lookaheadFrames);
    reset();
}

void TruePeakLimiter::reset()
{
    std::fill(m_line.begin(), m_line.end(), 0.0f);
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    for (GainPath& path : m_paths)
        path.clear();
    m_delayPos = 0;
    m_frame = 0;
    m_belowFor = m_quietFrames;
    m_reductionDB = 0.0f;
    m_peakDB = -120.0f;
}

namespace {

// Eight floats side by side; on a machine without AVX the compiler runs each as
// two SSE halves. Only multiplies and adds in the plain order, never fused, so
// every result is the same on either path.
using Floats = float __attribute__((vector_size(32)));
using Bits = std::int32_t __attribute__((vector_size(32)));

// By reference, not by value: a 32-byte vector passed by value would change the
// calling convention between the two paths.
[[gnu::always_inline]] inline void load(Floats& v, const float* at)
{
    std::memcpy(&v, at, sizeof v);
}

[[gnu::always_inline]] inline void loadMagnitude(Floats& v, const float* at)
{
    load(v, at);
    v = Floats(Bits(v) & 0x7fffffff);
}

/// The peak of each of `frames` frames from one channel's interpolator line (the
/// kTaps - 1 samples before the first frame, then the frames): the largest of the
/// sample, the one kTaps/2 back and the `Phases` points between that one and the
/// next, each a kTaps-long sum taken in order. `Groups` runs of eight frames are
/// summed together, so the adds of one sum wait less on each other. Rounds
/// `frames` up to whole runs: the line and `peaks` have room past the end.
template <int Phases, int Groups>
[[gnu::always_inline]] inline void peaksOfLine(const float* line, const float* taps, int frames, float* peaks)
{
    constexpr int kRun = 8 * Groups;
    for (int i = 0; i < frames; i += kRun) {
        Floats acc[Groups][Phases] = {};
        for (int k = 0; k < kTaps; ++k) {
            for (int g = 0; g < Groups; ++g) {
                Floats x;
                load(x, line + i + 8 * g + k);
                for (int p = 0; p < Phases; ++p)
                    acc[g][p] += taps[p * kTaps + k] * x;
            }
        }
        for (int g = 0; g < Groups; ++g) {
            Floats between = {};
            for (int p = 0; p < Phases; ++p) {
                const Floats a = Floats(Bits(acc[g][p]) & 0x7fffffff);
                between = between < a ? a : between;
            }
            Floats local, sample;
            loadMagnitude(local, line + i + 8 * g + kTaps / 2 - 1);
            loadMagnitude(sample, line + i + 8 * g + kTaps - 1);
            Floats most = local < between ? between : local;
            most = most < sample ? sample : most;
            std::memcpy(peaks + i + 8 * g, &most, sizeof most);
        }
    }
}

void peaksOfLineAnyCpu(int phases, const float* line, const float* taps, int frames, float* peaks)
{
    switch (phases) {
    case 1: peaksOfLine<1, 4>(line, taps, frames, peaks); break;
    case 3: peaksOfLine<3, 3>(line, taps, frames, peaks); break;
    default: peaksOfLine<7, 1>(line, taps, frames, peaks); break;
    }
}

[[gnu::target("avx")]] void peaksOfLineAvx(int phases, const float* line, const float* taps, int frames, float* peaks)
{
    switch (phases) {
    case 1: peaksOfLine<1, 4>(line, taps, frames, peaks); break;
    case 3: peaksOfLine<3, 3>(line, taps, frames, peaks); break;
    default: peaksOfLine<7, 1>(line, taps, frames, peaks); break;
    }
}

/// Each sum over the look-ahead divided by its length: the gain, 1 within 1e-9 of it.
[[gnu::always_inline]] inline void averagesIn(double* sums, int frames, double count)
{
    for (int i = 0; i < frames; ++i) {
        const double gain = sums[i] / count;
        sums[i] = gain > 1.0 - 1e-9 ? 1.0 : gain;
    }
}

void averagesAnyCpu(double* sums, int frames, double count)
{
    averagesIn(sums, frames, count);
}

[[gnu::target("avx")]] void averagesAvx(double* sums, int frames, double count)
{
    averagesIn(sums, frames, count);
}

void averagesOf(double* sums, int frames, double count)
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        averagesAvx(sums, frames, count);
    else
        averagesAnyCpu(sums, frames, count);
}

void peaksOf(int phases, const float* line, const float* taps, int frames, float* peaks)
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        peaksOfLineAvx(phases, line, taps, frames, peaks);
    else
        peaksOfLineAnyCpu(phases, line, taps, frames, peaks);
}

} // namespace

void TruePeakLimiter::findPeaks(float* interleaved, int frames)
{
    for (int c = 0; c < m_channels; ++c) {
        float* line = m_line.data() + size_t(c) * kLineStride;
        float* peaks = m_peaks.data() + size_t(c) * kPeakStride;
        float* in = line + (kTaps - 1);
        for (int i = 0; i < frames; ++i) {
            float& v = interleaved[size_t(i) * size_t(m_channels) + size_t(c)];
            if (!std::isfinite(v))
                v = 0.0f;
            in[i] = v;
        }
        if (m_phases == 0) {
            for (int i = 0; i < frames; ++i)
                peaks[i] = std::abs(in[i]);
            continue;
        }
        peaksOf(m_phases, line, m_taps.data(), frames, peaks);
        // The last kTaps - 1 samples lead the next piece's line.
        std::memmove(line, line + frames, sizeof(float) * (kTaps - 1));
    }
}

void TruePeakLimiter::gainsOf(GainPath& path, const double* needs, double* gains, int frames) const
{
    // The path's state in locals for the piece: each frame's gain follows from the
    // last one's, and the chain runs faster through registers than through memory.
    const int span = m_t.lookaheadFrames + 1;
    const int cap = int(path.minValue.size());
    double* minValue = path.minValue.data();
    std::int64_t* minFrame = path.minFrame.data();
    int minHead = path.minHead;
    int minCount = path.minCount;
    double* smoothed = path.smoothed.data();
    const int length = int(path.smoothed.size());
    const double count = double(length);
    int pos = path.pos;
    double sum = path.sum;
    double released = path.released;
    double fast = path.fast;
    double slow = path.slow;
    const auto wrap = [cap](int i) { return i >= cap ? i - cap : i; };
    for (int i = 0; i < frames; ++i) {
        const double need = needs[i];
        const std::int64_t frame = m_frame + i;
        // The smallest need of the last `span` frames: a queue of rising needs.
        while (minCount > 0 && minValue[wrap(minHead + minCount - 1)] >= need)
            --minCount;
        const int at = wrap(minHead + minCount);
        minValue[at] = need;
        minFrame[at] = frame;
        ++minCount;
        while (minFrame[minHead] <= frame - span) {
            minHead = wrap(minHead + 1);
            --minCount;
        }
        const double held = minValue[minHead];
        if (m_t.autoRelease) {
            fast = std::min(held, m_autoFast * fast + (1.0 - m_autoFast) * held);
            const double k = held < slow ? m_autoSlowAttack : m_autoSlowRelease;
            slow = held + k * (slow - held);
            released = std::min(fast, slow);
        } else {
            released = std::min(held, m_release * released + (1.0 - m_release) * held);
        }
        if (released < 1e-30)
            released = 0.0;
        sum += released - smoothed[pos];
        smoothed[pos] = released;
        if (++pos == length)
            pos = 0;
        gains[i] = sum;
    }
    // The averages in a pass of their own, where the divisions run side by side.
    averagesOf(gains, frames, count);
    path.minHead = minHead;
    path.minCount = minCount;
    path.pos = pos;
    path.sum = sum;
    path.released = released;
    path.fast = fast;
    path.slow = slow;
}

void TruePeakLimiter::process(float* interleaved, int frames)
{
    double deepest = 1.0;
    double loudest = 0.0;
    const bool clipOnly = m_t.detection == LimiterTuning::Detection::hardClip;
    const bool linked = m_paths.size() == 1;
    const auto ceiling = float(m_ceiling);
    for (int at = 0; at < frames; at += kPiece) {
        const int piece = std::min(kPiece, frames - at);
        float* first = interleaved + size_t(at) * size_t(m_channels);
        findPeaks(first, piece);
        // Each frame's peak and what it needs: the channel's own need unlinked, the
        // smallest of them linked. A rounded quotient never rises as its divisor
        // does, so that is the loudest channel's; and the ceiling over a peak at
        // or under it is at least 1, so the smaller of 1 and the quotient is the
        // need, without a branch.
        float* framePeaks = m_framePeaks.data();
        std::copy_n(m_peaks.data(), piece, framePeaks);
        for (int c = 1; c < m_channels; ++c) {
            const float* peaks = m_peaks.data() + size_t(c) * kPeakStride;
            for (int i = 0; i < piece; ++i)
                framePeaks[i] = framePeaks[i] < peaks[i] ? peaks[i] : framePeaks[i];
        }
        const double limit = m_ceiling;
        if (linked || clipOnly) {
            double* needs = m_needs.data();
            for (int i = 0; i < piece; ++i)
                needs[i] = std::min(1.0, limit / double(framePeaks[i]));
        } else {
            for (int c = 0; c < m_channels; ++c) {
                const float* peaks = m_peaks.data() + size_t(c) * kPeakStride;
                double* needs = m_needs.data() + size_t(c) * kPiece;
                for (int i = 0; i < piece; ++i)
                    needs[i] = std::min(1.0, limit / double(peaks[i]));
            }
        }
        for (int i = 0; i < piece; ++i) {
            const double framePeak = framePeaks[i];
            loudest = std::max(loudest, framePeak);
            if (framePeak > m_threshold) {
                if (m_belowFor >= m_quietFrames)
                    ++m_events;
                m_belowFor = 0;
            } else if (m_belowFor < m_quietFrames) {
                ++m_belowFor;
            }
        }
        if (clipOnly) {
            for (int i = 0; i < piece; ++i) {
                float* frame = first + size_t(i) * size_t(m_channels);
                for (int c = 0; c < m_channels; ++c)
                    frame[c] = std::clamp(frame[c], -ceiling, ceiling);
                deepest = std::min(deepest, m_needs[size_t(i)]);
            }
            m_frame += piece;
            continue;
        }
        for (size_t p = 0; p < m_paths.size(); ++p) {
            double* gains = m_pathGains.data() + p * kPiece;
            gainsOf(m_paths[p], m_needs.data() + p * kPiece, gains, piece);
            for (int i = 0; i < piece; ++i)
                deepest = std::min(deepest, gains[i]);
        }
        // The piece goes into the delay line and what waited there comes out: a
        // swap of at most a few runs of the ring.
        const size_t ch = size_t(m_channels);
        for (int done = 0; done < piece;) {
            const int run = std::min(piece - done, m_latency - m_delayPos);
            float* out = first + size_t(done) * ch;
            std::swap_ranges(out, out + size_t(run) * ch, m_delay.data() + size_t(m_delayPos) * ch);
            done += run;
            m_delayPos += run;
            if (m_delayPos == m_latency)
                m_delayPos = 0;
        }
        // Then the gains (a gain of 1 gives each sample back exactly).
        for (int c = 0; c < m_channels; ++c) {
            const double* gains = m_pathGains.data() + (linked ? 0 : size_t(c) * kPiece);
            float* out = first + size_t(c);
            for (int i = 0; i < piece; ++i)
                out[size_t(i) * ch] = float(double(out[size_t(i) * ch]) * gains[i]);
        }
        if (m_t.clipAfter) {
            for (size_t i = 0; i < size_t(piece) * ch; ++i)
                first[i] = std::clamp(first[i], -ceiling, ceiling);
        }
        m_frame += piece;
    }
    m_reductionDB = float(20.0 * std::log10(std::max(deepest, 1e-6)));
    m_peakDB = float(20.0 * std::log10(std::max(loudest, 1e-6)));
}

} // namespace oryn
