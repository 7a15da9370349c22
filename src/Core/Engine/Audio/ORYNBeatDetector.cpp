#include "Core/Engine/Audio/ORYNBeatDetector.h"

#include "Platform/Dsp/FftwPlannerLock.h"
#include "Platform/Media/AudioPcmReader.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>

namespace oryn::ORYNBeatDetector {
namespace {

constexpr int kBins = kFrameSize / 2;
constexpr int kMinLag = 12; // 0.279 s, about 215 BPM
constexpr int kMaxLag = 43; // 0.998 s, about 60 BPM
constexpr float kBeatThreshold = 0.2f;
constexpr double kOctaveShare = 0.5;

/// Turns a stream of mono samples into one spectral-flux value per analysis frame:
/// the summed rise of the squared magnitudes of bins 0…511 against the frame before.
class OnsetCurve {
public:
    OnsetCurve()
        : m_in(fftwf_alloc_real(kFrameSize))
        , m_out(fftwf_alloc_complex(kBins + 1))
        , m_previous(kBins, 0.0f)
        , m_window(kFrameSize)
        , m_pending(kFrameSize / 2, 0.0f)
    {
        for (int i = 0; i < kFrameSize; ++i)
            m_window[size_t(i)] = float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / kFrameSize)));
        if (m_in && m_out) {
            std::lock_guard lock(fftwPlannerMutex());
            m_plan = fftwf_plan_dft_r2c_1d(kFrameSize, m_in, m_out, FFTW_ESTIMATE);
        }
    }
    ~OnsetCurve()
    {
        if (m_plan) {
            std::lock_guard lock(fftwPlannerMutex());
            fftwf_destroy_plan(m_plan);
        }
        fftwf_free(m_in);
        fftwf_free(m_out);
    }
    OnsetCurve(const OnsetCurve&) = delete;
    OnsetCurve& operator=(const OnsetCurve&) = delete;

    bool valid() const { return m_plan != nullptr; }

    // The stream is preceded by half a frame of silence, so frame u is centred on
    // sample u × hop and a sound at the very start is seen whole.

    void push(std::span<const float> samples)
    {
        m_pending.insert(m_pending.end(), samples.begin(), samples.end());
        size_t at = 0;
        while (m_pending.size() - at >= size_t(kFrameSize)) {
            analyse(m_pending.data() + at);
            at += kHop;
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(at));
    }

    const std::vector<float>& values() const { return m_values; }

private:
    void analyse(const float* frame)
    {
        for (int i = 0; i < kFrameSize; ++i)
            m_in[i] = frame[i] * m_window[size_t(i)];
        fftwf_execute(m_plan);
        float flux = 0;
        for (int k = 0; k < kBins; ++k) {
            const float power = m_out[k][0] * m_out[k][0] + m_out[k][1] * m_out[k][1];
            flux += std::max(0.0f, power - m_previous[size_t(k)]);
            m_previous[size_t(k)] = power;
        }
        m_values.push_back(flux);
    }

    float* m_in = nullptr;
    fftwf_complex* m_out = nullptr;
    fftwf_plan m_plan = nullptr;
    std::vector<float> m_previous;
    std::vector<float> m_window;
    std::vector<float> m_pending;
    std::vector<float> m_values;
};

// Peak of a sampled curve between its neighbours, as an offset within ±0.5.
double parabolicOffset(double before, double at, double after)
{
    const double curvature = before - 2.0 * at + after;
    if (curvature >= 0)
        return 0;
    return std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5);
}

// A mild preference for tempi near 120 BPM that settles octave ambiguity when the
// curve repeats at both a period and its double.
double tempoPrior(double lag)
{
    const double octaves = std::log2(lag * kHopSeconds / 0.5) / 1.4;
    return std::exp(-0.5 * octaves * octaves);
}

// Follows beats from the first strong onset, one period at a time, each snapped to
// the strongest onset near where it was expected. Positions are fractional frames.
std::vector<double> trackBeats(const std::vector<float>& onsets, double period)
{
    const int n = int(onsets.size());
    const int half = std::max(2, int(period / 3.0));
    auto strongestNear = [&](int centre) {
        int best = -1;
        float value = 0;
        for (int i = std::max(0, centre - half); i <= std::min(n - 1, centre + half); ++i) {
            if (onsets[size_t(i)] > value) {
                value = onsets[size_t(i)];
                best = i;
            }
        }
        return value > kBeatThreshold ? best : -1;
    };
    auto refined = [&](int i) {
        if (i <= 0 || i >= n - 1)
            return double(i);
        return i + parabolicOffset(onsets[size_t(i - 1)], onsets[size_t(i)], onsets[size_t(i + 1)]);
    };

    std::vector<double> beats;
    const auto first = std::find_if(onsets.begin(), onsets.end(), [](float v) { return v > kBeatThreshold; });
    if (first == onsets.end())
        return beats;
    const int start = int(first - onsets.begin());
    int peak = start;
    for (int i = start; i <= std::min(n - 1, start + half); ++i)
        if (onsets[size_t(i)] > onsets[size_t(peak)])
            peak = i;
    double last = refined(peak);
    beats.push_back(last);
    for (;;) {
        const double expected = last + period;
        if (expected > n - 1 + 0.5)
            break;
        const int found = strongestNear(int(std::lround(expected)));
        if (found >= 0) {
            last = refined(found);
            beats.push_back(last);
        } else {
            last = expected;
        }
    }
    return beats;
}

// Least-squares period of beats numbered by their distance in periods from the first.
std::optional<double> fittedPeriod(const std::vector<double>& beats, double period)
{
    if (beats.size() < 2)
        return std::nullopt;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double count = double(beats.size());
    for (double beat : beats) {
        const double index = std::round((beat - beats.front()) / period);
        sx += index;
        sy += beat;
        sxx += index * index;
        sxy += index * beat;
    }
    const double denominator = count * sxx - sx * sx;
    if (denominator <= 0)
        return std::nullopt;
    const double slope = (count * sxy - sx * sy) / denominator;
    if (!(slope > 0) || std::abs(slope - period) > 0.5 * period)
        return std::nullopt;
    return slope;
}

} // namespace

BeatDetectionResult analyseOnsets(std::span<const float> raw, double frameRate)
{
    const int n = int(raw.size());
    if (n < 9)
        return BeatDetectionResult::empty();
    const float peak = *std::max_element(raw.begin(), raw.end());
    if (!(peak > 0))
        return BeatDetectionResult::empty();
    std::vector<float> onsets(raw.begin(), raw.end());
    for (float& value : onsets)
        value /= peak;

    // Periodicity is read from a lightly smoothed curve, so a beat period that falls
    // between two whole lags still scores as high as its double.
    constexpr float kKernel[5] = {0.054f, 0.242f, 0.399f, 0.242f, 0.054f};
    std::vector<float> smooth(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i)
        for (int d = -2; d <= 2; ++d)
            if (i + d >= 0 && i + d < n)
                smooth[size_t(i)] += kKernel[d + 2] * onsets[size_t(i + d)];

    // Only lag 0 and the lags of the tempo range (with a neighbour each side) are computed.
    auto autocorrelation = [&](int lag) {
        double sum = 0;
        for (int i = 0; i + lag < n; ++i)
            sum += double(smooth[size_t(i)]) * double(smooth[size_t(i + lag)]);
        return sum;
    };
    const double energy = autocorrelation(0);
    const int lastLag = std::min(kMaxLag + 1, n - 1);
    std::vector<double> score(size_t(kMaxLag + 2), 0.0);
    std::vector<double> ac(size_t(kMaxLag + 2), 0.0);
    for (int lag = kMinLag - 1; lag <= lastLag; ++lag) {
        ac[size_t(lag)] = autocorrelation(lag);
        score[size_t(lag)] = ac[size_t(lag)] * tempoPrior(lag);
    }
    int best = -1;
    for (int lag = kMinLag; lag <= std::min(kMaxLag, lastLag); ++lag)
        if (score[size_t(lag)] > 0 && (best < 0 || score[size_t(lag)] > score[size_t(best)]))
            best = lag;
    if (best < 0 || !(energy > 0))
        return BeatDetectionResult::empty();
    // A beat period that falls between two whole lags splits its repetition over both,
    // while its double lands on one lag and can outscore it: when the curve also
    // repeats strongly at half the chosen lag, the faster tempo is the beat.
    if (const double half = best / 2.0; half >= kMinLag) {
        int faster = int(std::floor(half));
        if (ac[size_t(faster + 1)] > ac[size_t(faster)])
            ++faster;
        if (ac[size_t(faster)] >= kOctaveShare * ac[size_t(best)])
            best = faster;
    }

    double period = best;
    if (best + 1 <= lastLag)
        period += parabolicOffset(score[size_t(best - 1)], score[size_t(best)], score[size_t(best + 1)]);

    std::vector<double> beats = trackBeats(onsets, period);
    if (const auto fitted = fittedPeriod(beats, period)) {
        period = *fitted;
        beats = trackBeats(onsets, period);
        if (const auto refitted = fittedPeriod(beats, period))
            period = *refitted;
    }

    BeatDetectionResult result;
    result.bpm = std::clamp(60.0 / (period * kHopSeconds), 60.0, 200.0);
    result.confidence = std::clamp(ac[size_t(best)] / energy, 0.0, 1.0);
    const double rate = std::max(frameRate, 1.0);
    for (double beat : beats)
        result.beatFrames.push_back(qint64(std::floor(std::max(0.0, beat) * kHopSeconds * rate)));
    std::sort(result.beatFrames.begin(), result.beatFrames.end());
    return result;
}

BeatDetectionResult detect(const QString& path, double frameRate, const AnalysisProgress& progress)
{
    auto opened = AudioPcmReader::open(path);
    if (!opened)
        return BeatDetectionResult::empty();
    AudioPcmReader& reader = **opened;
    OnsetCurve curve;
    if (!curve.valid())
        return BeatDetectionResult::empty();
    double expected = 0;
    if (const auto samples = reader.estimatedSampleCount();
        samples && reader.channelCount() > 0 && reader.sampleRate() > 0)
        expected = double(*samples) / reader.channelCount() * kSampleRate / reader.sampleRate();
    qint64 read = 0;
    bool stopped = false;
    // A read that fails part-way is analysed as far as it got.
    (void)reader.readMonoFloat(kSampleRate, [&](std::span<const float> samples) {
        curve.push(samples);
        read += qint64(samples.size());
        if (progress && !progress(expected > 0 ? std::min(1.0, double(read) / expected) : 0.0)) {
            stopped = true;
            return false;
        }
        return true;
    });
    if (stopped || (progress && !progress(1.0)))
        return BeatDetectionResult::empty();
    return analyseOnsets(curve.values(), frameRate);
}

Job<BeatDetectionResult> detectAsync(JobRegistry& registry, const QString& path, double frameRate)
{
    return AudioAnalysisTask::run(
        registry, [path, frameRate](const AnalysisProgress& progress) { return detect(path, frameRate, progress); });
}

} // namespace oryn::ORYNBeatDetector
