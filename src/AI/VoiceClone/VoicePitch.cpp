/*
 * Estimates the pitch of mono speech. Audio is first brought to the analysis rate, then cut into
 * overlapping frames; each voiced frame yields one F0, and the median sums them up. `voicedF0` has
 * no rate parameter, so its input must already be at `kAnalysisRate` or the frequencies come out
 * scaled.
 */
#include "AI/VoiceClone/VoicePitch.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

QList<float> VoicePitch::toAnalysisRate(std::span<const float> mono, int rate)
{
    QList<float> out;
    if (mono.empty() || rate <= 0)
        return out;
    if (rate == kAnalysisRate)
        return QList<float>(mono.begin(), mono.end());
    const size_t capacity = size_t(double(mono.size()) * kAnalysisRate / rate) + 64;
    out.resize(qsizetype(capacity));
    size_t made = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_error_t error = soxr_oneshot(rate, kAnalysisRate, 1, mono.data(), mono.size(), nullptr, out.data(),
                                            capacity, &made, &io, &quality, nullptr);
    if (error)
        return {};
    out.resize(qsizetype(made));
    return out;
}

QList<double> VoicePitch::voicedF0(std::span<const float> x)
{
    constexpr int window = kAnalysisRate / 20; // 50 ms
    constexpr int hop = kAnalysisRate / 50; // 20 ms
    constexpr int minLag = kAnalysisRate / 500;
    constexpr int maxLag = kAnalysisRate / 60;
    constexpr double threshold = 0.15;
    constexpr double quiet = 0.0056; // −45 dBFS RMS
    QList<double> found;
    // The longest comparison reads up to index window + maxLag, so shorter input has no complete
    // frame and gives an empty list.
    if (x.size() < size_t(window + maxLag + 2))
        return found;
    std::vector<double> d(size_t(maxLag) + 2);
    for (size_t start = 0; start + size_t(window + maxLag + 2) <= x.size(); start += hop) {
        const float* frame = x.data() + start;
        double energy = 0;
        for (int i = 0; i < window; ++i)
            energy += double(frame[i]) * frame[i];
        if (std::sqrt(energy / window) < quiet)
            continue;
        d[0] = 1;
        double running = 0;
        // Goes one lag past `maxLag` so that the parabola below has a right-hand neighbour even
        // for a dip at the limit.
        for (int tau = 1; tau <= maxLag + 1; ++tau) {
            double sum = 0;
            for (int i = 0; i < window; ++i) {
                const double diff = double(frame[i]) - frame[i + tau];
                sum += diff * diff;
            }
            running += sum;
            // Divides the difference at this lag by the mean over all lags so far: near 0 means
            // the frame repeats after `tau` samples, about 1 means no match.
            d[size_t(tau)] = running > 0 ? sum * tau / running : 1;
        }
        int best = -1;
        // Takes the first dip under the threshold and walks down to its bottom. Searching for the
        // deepest dip instead could pick a multiple of the period and report half the pitch.
        for (int tau = minLag; tau <= maxLag; ++tau) {
            if (d[size_t(tau)] < threshold) {
                while (tau + 1 <= maxLag && d[size_t(tau + 1)] < d[size_t(tau)])
                    ++tau;
                best = tau;
                break;
            }
        }
        if (best < 0)
            continue;
        // A parabola through the dip and its neighbours places it between samples.
        const double a = d[size_t(best - 1)], b = d[size_t(best)], c = d[size_t(best + 1)];
        const double denominator = a - 2 * b + c;
        // With neighbours 0.2 and 0.14 around 0.1, the shift is 0.5 × 0.06 / 0.14, about 0.21
        // samples. A nearly flat dip gets no shift, avoiding a division by almost zero.
        const double shift = std::abs(denominator) > 1e-12 ? 0.5 * (a - c) / denominator : 0.0;
        const double lag = best + std::clamp(shift, -1.0, 1.0);
        if (lag > 0)
            found.append(double(kAnalysisRate) / lag);
    }
    return found;
}

std::optional<double> VoicePitch::median(QList<double> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // An even count averages the middle two: 100, 110, 130 and 240 give 120, so the stray 240
    // hardly matters.
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

} // namespace oryn
