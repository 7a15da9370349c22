/*
 * Reads up to 90 s of mono sound into memory, then runs a windowed FFT at evenly spaced starts and
 * keeps the strongest bin of each band in dB. compute does all of this on the calling thread and
 * computeAsync wraps it in a job; normalized later maps the stored levels to 0…1 for display.
 * Reading takes the first half of the progress and the transforms the second.
 */
#include "Core/Engine/Audio/SpectrogramAnalysis.h"

#include "Platform/Dsp/FftwPlannerLock.h"
#include "Platform/Media/AudioPcmReader.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace oryn {

// With a range of 80, −20 dB becomes 0.75 and kSilenceDB becomes 0. A range that is not finite or
// not above 0 is replaced by 80.
QList<QList<double>> Spectrogram::normalized(double dynamicRangeDB) const
{
    const double range = std::isfinite(dynamicRangeDB) && dynamicRangeDB > 0 ? dynamicRangeDB : 80.0;
    QList<QList<double>> result;
    result.reserve(columnsDB.size());
    for (const QList<double>& column : columnsDB) {
        QList<double> values;
        values.reserve(column.size());
        for (double db : column)
            values.push_back(std::clamp((db + range) / range, 0.0, 1.0));
        result.push_back(std::move(values));
    }
    return result;
}

namespace SpectrogramAnalysis {

Spectrogram compute(const QString& path, int fftSize, const AnalysisProgress& progress)
{
    const int n = fftSize;
    // A power of two has a single bit set, so n & (n - 1) is 0 only for those.
    if (n < 256 || n > 16384 || (n & (n - 1)) != 0)
        return {};
    auto opened = AudioPcmReader::open(path);
    if (!opened)
        return {};
    AudioPcmReader& reader = **opened;
    const int rate = reader.sampleRate();
    if (rate <= 0)
        return {};

    // At most 90 s of mono audio (the column hop depends on the length read).
    const qint64 limit = qint64(double(rate) * Spectrogram::kMaxSeconds);
    // Only an estimate, used to reserve memory and scale the progress; the length analysed is what
    // was really read.
    double expected = double(limit);
    if (const auto samples = reader.estimatedSampleCount(); samples && reader.channelCount() > 0)
        expected = std::min(expected, double(*samples) / reader.channelCount());
    std::vector<float> mono;
    mono.reserve(size_t(std::max(0.0, expected)));
    bool stopped = false;
    (void)reader.readMonoFloat(rate, [&](std::span<const float> samples) {
        // Cuts the last chunk so that `mono` never grows past the limit.
        const size_t room = size_t(limit) - mono.size();
        mono.insert(mono.end(), samples.begin(), samples.begin() + std::ptrdiff_t(std::min(room, samples.size())));
        if (progress && !progress(0.5 * std::min(1.0, double(mono.size()) / std::max(1.0, expected)))) {
            stopped = true;
            return false;
        }
        // A full buffer also ends the reading, but without setting `stopped`, so it is not
        // mistaken for a cancel.
        return qint64(mono.size()) < limit;
    });
    if (stopped)
        return {};
    const qint64 length = qint64(mono.size());
    if (length < n)
        return {};

    float* in = fftwf_alloc_real(size_t(n));
    fftwf_complex* out = fftwf_alloc_complex(size_t(n / 2 + 1));
    fftwf_plan plan = nullptr;
    if (in && out) {
        // FFTW's planner is not thread-safe, so making and destroying plans share one mutex;
        // executing a plan needs no lock.
        std::lock_guard lock(fftwPlannerMutex());
        plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    }
    Spectrogram result;
    if (plan) {
        std::vector<float> window(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            window[size_t(i)] = float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / n)));
        // A full-scale sine on a bin gives |X| = n/4 under this window.
        const double reference = double(n) * n / 16.0;
        // 90 s at 48 kHz gives a hop of 36,000 samples. A short file gets overlapping windows and
        // fewer columns: 4,096 samples with n = 2,048 give a hop of 34 and 61 columns.
        const qint64 hop = length >= Spectrogram::kMaxColumns ? length / Spectrogram::kMaxColumns : 1;
        const int bins = n / 2;
        // For n = 2,048 a band is 16 bins wide, and 64 bands cover bins 0 to 1,023; the bin at
        // exactly half the sample rate is left out.
        const int perBand = std::max(n, 128) / 128;
        result.sampleRate = rate;
        result.seconds = double(length) / rate;
        for (qint64 start = 0; start + n <= length && result.columnsDB.size() < Spectrogram::kMaxColumns;
             start += hop) {
            for (int i = 0; i < n; ++i)
                in[i] = mono[size_t(start + i)] * window[size_t(i)];
            fftwf_execute(plan);
            QList<double> column(Spectrogram::kBands, Spectrogram::kSilenceDB);
            for (int band = 0; band < Spectrogram::kBands; ++band) {
                double strongest = 0;
                for (int k = band * perBand; k < std::min(bins, band * perBand + perBand); ++k)
                    strongest = std::max(strongest, double(out[k][0]) * out[k][0] + double(out[k][1]) * out[k][1]);
                // A band without any power keeps kSilenceDB, as the logarithm of 0 is not finite.
                if (strongest > 0)
                    column[band] = std::max(Spectrogram::kSilenceDB, 10.0 * std::log10(strongest / reference));
            }
            result.columnsDB.push_back(std::move(column));
            if (progress && !progress(0.5 + 0.5 * double(result.columnsDB.size()) / Spectrogram::kMaxColumns)) {
                // Leaves by `break` rather than `return`, so the plan and the buffers are still
                // released below.
                result = {};
                break;
            }
        }
        std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(plan);
    }
    fftwf_free(in);
    fftwf_free(out);
    return result;
}

Job<Spectrogram> computeAsync(JobRegistry& registry, const QString& path, int fftSize)
{
    return AudioAnalysisTask::run(
        registry, [path, fftSize](const AnalysisProgress& progress) { return compute(path, fftSize, progress); });
}

} // namespace SpectrogramAnalysis

} // namespace oryn
