#include "Core/Engine/Audio/TruePeakLimiter.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

constexpr int kTaps = 2 * TruePeakLimiter::kDetectionDelayFrames; // per phase of the interpolator
constexpr double kKaiserBeta = 6.0;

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

    /// Adds `need` of `frame` and gives the smallest need of the last `span` frames.
    double held(double need, std::int64_t frame, int span)
    {
        const int cap = int(minValue.size());
        while (minCount > 0 && minValue[size_t((minHead + minCount - 1) % cap)] >= need)
            --minCount;
        const int at = (minHead + minCount) % cap;
        minValue[size_t(at)] = need;
        minFrame[size_t(at)] = frame;
        ++minCount;
        while (minFrame[size_t(minHead)] <= frame - span) {
            minHead = (minHead + 1) % cap;
            --minCount;
        }
        return minValue[size_t(minHead)];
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
    // p / overSampling of the way from the sample kTaps/2 back to the next one.
    // Stored tap-major, a row of m_lanes phases per tap (padded with zeros), so the
    // phases are summed side by side.
    m_lanes = m_phases <= 3 ? 4 : 8;
    m_taps.assign(size_t(m_lanes) * kTaps, 0.0f);
    for (int p = 0; p < m_phases; ++p) {
        const double frac = double(p + 1) / double(m_t.overSampling);
        for (int k = 0; k < kTaps; ++k) {
            const double x = double(k - kTaps / 2 + 1) - frac;
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double edge = x / double(kTaps / 2 + 1);
            const double w = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - edge * edge)))
                / std::cyl_bessel_i(0.0, kKaiserBeta);
            m_taps[size_t(k) * size_t(m_lanes) + size_t(p)] = float(sinc * w);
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
    m_history.assign(size_t(m_channels) * 2 * kTaps, 0.0f);
    m_delay.assign(size_t(m_channels) * size_t(std::max(m_latency, 1)), 0.0f);
    m_paths.resize(m_t.linkChannels ? 1 : size_t(m_channels));
    m_gains.assign(size_t(m_channels), 1.0);
    for (GainPath& path : m_paths)
        path.allocate(m_t.lookaheadFrames);
    reset();
}

void TruePeakLimiter::reset()
{
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    m_historyPos = 0;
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

/// The largest in-between point of one window of kTaps samples (oldest first):
/// the phases are `Lanes` sums computed side by side.
template <int Lanes>
float largestBetween(const float* window, const float* taps)
{
    float acc[Lanes] = {};
    for (int k = 0; k < kTaps; ++k) {
        const float x = window[k];
        const float* row = taps + size_t(k) * Lanes;
        for (int p = 0; p < Lanes; ++p)
            acc[p] += row[p] * x;
    }
    float most = 0.0f;
    for (int p = 0; p < Lanes; ++p)
        most = std::max(most, std::abs(acc[p]));
    return most;
}

} // namespace

double TruePeakLimiter::peakOf(const float* frame, int channel)
{
    const double sample = std::abs(double(frame[channel]));
    if (m_phases == 0)
        return sample;
    // A ring twice the window long, each sample written twice, so the last kTaps
    // samples always lie in one piece.
    float* ring = m_history.data() + size_t(channel) * 2 * kTaps;
    ring[m_historyPos] = frame[channel];
    ring[m_historyPos + kTaps] = frame[channel];
    const float* h = ring + m_historyPos + 1;
    // The in-between points after the sample kTaps/2 places back.
    const double local = std::abs(double(h[kTaps / 2 - 1]));
    const float between = m_lanes == 4 ? largestBetween<4>(h, m_taps.data()) : largestBetween<8>(h, m_taps.data());
    return std::max({local, double(between), sample});
}

double TruePeakLimiter::nextGain(GainPath& path, double need)
{
    const double held = path.held(need, m_frame, m_t.lookaheadFrames + 1);
    if (m_t.autoRelease) {
        path.fast = std::min(held, m_autoFast * path.fast + (1.0 - m_autoFast) * held);
        const double k = held < path.slow ? m_autoSlowAttack : m_autoSlowRelease;
        path.slow = held + k * (path.slow - held);
        path.released = std::min(path.fast, path.slow);
    } else {
        path.released = std::min(held, m_release * path.released + (1.0 - m_release) * held);
    }
    if (path.released < 1e-30)
        path.released = 0.0;
    path.sum += path.released - path.smoothed[size_t(path.pos)];
    path.smoothed[size_t(path.pos)] = path.released;
    path.pos = (path.pos + 1) % int(path.smoothed.size());
    const double gain = path.sum / double(path.smoothed.size());
    return gain > 1.0 - 1e-9 ? 1.0 : gain;
}

void TruePeakLimiter::process(float* interleaved, int frames)
{
    double deepest = 1.0;
    double loudest = 0.0;
    const bool clipOnly = m_t.detection == LimiterTuning::Detection::hardClip;
    const auto ceiling = float(m_ceiling);
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * size_t(m_channels);
        double framePeak = 0.0;
        double need = 1.0;
        for (int c = 0; c < m_channels; ++c) {
            if (!std::isfinite(frame[c]))
                frame[c] = 0.0f;
            const double peak = clipOnly ? std::abs(double(frame[c])) : peakOf(frame, c);
            framePeak = std::max(framePeak, peak);
            const double own = peak > m_ceiling ? m_ceiling / peak : 1.0;
            if (m_paths.size() > 1 && !clipOnly) {
                m_gains[size_t(c)] = nextGain(m_paths[size_t(c)], own);
                deepest = std::min(deepest, m_gains[size_t(c)]);
            }
            need = std::min(need, own);
        }
        if (m_phases > 0)
            m_historyPos = (m_historyPos + 1) % kTaps;
        loudest = std::max(loudest, framePeak);
        if (framePeak > m_threshold) {
            if (m_belowFor >= m_quietFrames)
                ++m_events;
            m_belowFor = 0;
        } else if (m_belowFor < m_quietFrames) {
            ++m_belowFor;
        }
        if (clipOnly) {
            for (int c = 0; c < m_channels; ++c)
                frame[c] = std::clamp(frame[c], -ceiling, ceiling);
            deepest = std::min(deepest, need);
            ++m_frame;
            continue;
        }
        double shared = 1.0;
        if (m_paths.size() == 1) {
            shared = nextGain(m_paths.front(), need);
            deepest = std::min(deepest, shared);
        }
        float* delayed = m_delay.data() + size_t(m_delayPos) * size_t(m_channels);
        m_delayPos = (m_delayPos + 1) % m_latency;
        for (int c = 0; c < m_channels; ++c) {
            const double gain = m_paths.size() == 1 ? shared : m_gains[size_t(c)];
            const float in = delayed[c];
            delayed[c] = frame[c];
            float out = gain == 1.0 ? in : float(double(in) * gain);
            if (m_t.clipAfter)
                out = std::clamp(out, -ceiling, ceiling);
            frame[c] = out;
        }
        ++m_frame;
    }
    m_reductionDB = float(20.0 * std::log10(std::max(deepest, 1e-6)));
    m_peakDB = float(20.0 * std::log10(std::max(loudest, 1e-6)));
}

} // namespace oryn
