#include "Core/Engine/Audio/AudioSyncOffset.h"

#include "Platform/Dsp/FftwPlannerLock.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/AudioPcmReader.h"

#include <fftw3.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace oryn::AudioSyncOffset {
namespace {

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};
template <class T>
using FftwBuffer = std::unique_ptr<T[], FftwFree>;

/// Forward transform of `signal` zero-padded to `n` points.
FftwBuffer<fftwf_complex> spectrum(const QList<float>& signal, int n)
{
    FftwBuffer<float> in(fftwf_alloc_real(size_t(n)));
    FftwBuffer<fftwf_complex> out(fftwf_alloc_complex(size_t(n / 2 + 1)));
    if (!in || !out)
        return nullptr;
    fftwf_plan plan = nullptr;
    {
        std::lock_guard lock(fftwPlannerMutex());
        plan = fftwf_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE);
    }
    if (!plan)
        return nullptr;
    std::fill(in.get(), in.get() + n, 0.0f);
    std::copy(signal.cbegin(), signal.cend(), in.get());
    fftwf_execute(plan);
    {
        std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(plan);
    }
    return out;
}

/// The smallest length of at least `n` whose only prime factors are 2, 3, 5 and 7:
/// FFTW transforms those as fast as a power of two, which can be almost twice as long.
int transformLength(qsizetype n)
{
    qint64 best = 1;
    while (best < n)
        best <<= 1;
    for (qint64 p7 = 1; p7 < best; p7 *= 7)
        for (qint64 p5 = p7; p5 < best; p5 *= 5)
            for (qint64 p3 = p5; p3 < best; p3 *= 3) {
                qint64 length = p3;
                while (length < n)
                    length <<= 1;
                // An even length keeps the real transforms on their fast path.
                if (length % 2 == 0 && length < best)
                    best = length;
            }
    return int(best);
}

} // namespace

std::optional<Match> find(const QList<float>& reference, const QList<float>& other, int sampleRate,
                          double maxOffsetSeconds)
{
    if (sampleRate <= 0 || !std::isfinite(maxOffsetSeconds) || maxOffsetSeconds < 0)
        return std::nullopt;
    const qsizetype n1 = reference.size();
    const qsizetype n2 = other.size();
    // Half a second of sound is the least that can be matched with any certainty.
    if (n1 < sampleRate / 2 || n2 < sampleRate / 2 || n1 + n2 > (qsizetype(1) << 29))
        return std::nullopt;
    // Lags up to L of the circular correlation over n points are those of the linear
    // one once n reaches the longer recording plus L: no need to pad to both lengths.
    const qint64 wanted =
        std::min<qint64>(qint64(std::floor(std::min(maxOffsetSeconds, 1e6) * sampleRate)), std::max(n1, n2));
    const int n = transformLength(std::max<qint64>(std::max(n1, n2) + wanted + 1, 2 * wanted + 2));
    // The two forward transforms are independent: one on this thread, one beside it.
    FftwBuffer<fftwf_complex> a, b;
    WorkPools::shareRuns(2, [&](int run) { (run == 0 ? a : b) = spectrum(run == 0 ? reference : other, n); });
    if (!a || !b)
        return std::nullopt;

    // Cross-spectrum with phase-transform weighting, then back to lags.
    const int bins = n / 2 + 1;
    FftwBuffer<fftwf_complex> cross(fftwf_alloc_complex(size_t(bins)));
    FftwBuffer<float> lags(fftwf_alloc_real(size_t(n)));
    if (!cross || !lags)
        return std::nullopt;
    double meanMagnitude = 0;
    for (int k = 0; k < bins; ++k) {
        const std::complex<double> c =
            std::complex<double>(a[k][0], a[k][1]) * std::conj(std::complex<double>(b[k][0], b[k][1]));
        cross[k][0] = float(c.real());
        cross[k][1] = float(c.imag());
        meanMagnitude += std::sqrt(c.real() * c.real() + c.imag() * c.imag());
    }
    meanMagnitude /= bins;
    if (!(meanMagnitude > 0))
        return std::nullopt; // silence on one side
    const double floor = meanMagnitude * 1e-6;
    for (int k = 0; k < bins; ++k) {
        const double re = cross[k][0], im = cross[k][1];
        const double magnitude = std::sqrt(re * re + im * im) + floor;
        cross[k][0] = float(cross[k][0] / magnitude);
        cross[k][1] = float(cross[k][1] / magnitude);
    }
    fftwf_plan inverse = nullptr;
    {
        std::lock_guard lock(fftwPlannerMutex());
        inverse = fftwf_plan_dft_c2r_1d(n, cross.get(), lags.get(), FFTW_ESTIMATE);
    }
    if (!inverse)
        return std::nullopt;
    fftwf_execute(inverse);
    {
        std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(inverse);
    }

    // Lag τ (the sound at m in `other` is at m + τ in `reference`) sits at index τ
    // mod n. Only lags where the recordings overlap and within the search count.
    const qint64 maxLag = std::min<qint64>(qint64(std::floor(maxOffsetSeconds * sampleRate)), n / 2 - 1);
    const qint64 lo = std::max<qint64>(-maxLag, -(n2 - 1));
    const qint64 hi = std::min<qint64>(maxLag, n1 - 1);
    if (lo > hi)
        return std::nullopt;
    const auto at = [&](qint64 lag) { return double(lags[size_t((lag % n + n) % n)]); };
    qint64 best = lo;
    for (qint64 lag = lo; lag <= hi; ++lag) {
        if (at(lag) > at(best))
            best = lag;
    }
    // The peak against the spread of everything else in the window.
    const qint64 guard = sampleRate / 100; // 10 ms around the peak
    double sum = 0, squares = 0;
    qint64 count = 0;
    for (qint64 lag = lo; lag <= hi; ++lag) {
        if (std::llabs(lag - best) <= guard)
            continue;
        const double v = at(lag);
        sum += v;
        squares += v * v;
        ++count;
    }
    if (count < 16)
        return std::nullopt;
    const double mean = sum / double(count);
    const double spread = std::sqrt(std::max(squares / double(count) - mean * mean, 1e-30));
    const double confidence = (at(best) - mean) / spread;
    if (!(confidence >= kMinimumConfidence))
        return std::nullopt;
    // Between samples: the vertex of the parabola through the peak and its neighbours.
    double fraction = 0;
    if (best > lo && best < hi) {
        const double left = at(best - 1), centre = at(best), right = at(best + 1);
        const double denominator = left - 2 * centre + right;
        if (denominator < 0)
            fraction = std::clamp(0.5 * (left - right) / denominator, -0.5, 0.5);
    }
    return Match{(double(best) + fraction) / sampleRate, confidence};
}

std::expected<QList<float>, QString> readMono(const QString& path, int sampleRate, double maxSeconds,
                                              const std::atomic<bool>* cancel)
{
    const auto unreadable = [&] {
        return std::unexpected(QStringLiteral("%1 has no sound that can be read.").arg(QFileInfo(path).fileName()));
    };
    if (sampleRate <= 0 || !std::isfinite(maxSeconds) || maxSeconds <= 0)
        return unreadable();
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return unreadable();
    QList<float> samples;
    const qsizetype limit = qsizetype(std::min(maxSeconds, kMaxAnalysisSeconds) * sampleRate);
    const auto read = (*reader)->readMonoFloat(sampleRate, [&](std::span<const float> chunk) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        const qsizetype room = limit - samples.size();
        const qsizetype take = std::min<qsizetype>(room, qsizetype(chunk.size()));
        samples.append(QList<float>(chunk.begin(), chunk.begin() + take));
        return samples.size() < limit;
    });
    if (!read)
        return unreadable();
    return samples;
}

double similarityAt(const QList<float>& reference, const QList<float>& other, qint64 lag)
{
    // Overlap: reference index j pairs with other index j - lag.
    const qint64 from = std::max<qint64>(0, lag);
    const qint64 to = std::min<qint64>(reference.size(), other.size() + lag);
    if (to <= from)
        return 0;
    double product = 0, a2 = 0, b2 = 0;
    for (qint64 j = from; j < to; ++j) {
        const double a = reference[j];
        const double b = other[j - lag];
        product += a * b;
        a2 += a * a;
        b2 += b * b;
    }
    if (!(a2 > 1e-20) || !(b2 > 1e-20))
        return 0;
    return product / std::sqrt(a2 * b2);
}

std::expected<std::optional<Match>, QString> findInFiles(const QString& referencePath, const QString& otherPath,
                                                         double maxOffsetSeconds, const std::atomic<bool>* cancel)
{
    // Both files are decoded at once.
    std::expected<QList<float>, QString> reference = std::unexpected(QString());
    std::expected<QList<float>, QString> other = std::unexpected(QString());
    WorkPools::shareRuns(2, [&](int run) {
        if (run == 0)
            reference = readMono(referencePath, kAnalysisRate, kMaxAnalysisSeconds, cancel);
        else
            other = readMono(otherPath, kAnalysisRate, kMaxAnalysisSeconds, cancel);
    });
    if (!reference)
        return std::unexpected(reference.error());
    if (!other)
        return std::unexpected(other.error());
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::optional<Match>();
    return find(*reference, *other, kAnalysisRate, maxOffsetSeconds);
}

} // namespace oryn::AudioSyncOffset
