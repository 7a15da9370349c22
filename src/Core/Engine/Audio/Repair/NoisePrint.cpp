/*
 * Derives two views of a learned power spectrum: the same noise at a smaller FFT size, and its
 * level in ten octave bands. An empty print gives zeros or -120 dB rather than an error.
 */
#include "Core/Engine/Audio/Repair/NoisePrint.h"

#include <algorithm>
#include <cmath>

namespace oryn {

std::vector<float> NoisePrint::atSize(int fftSize) const
{
    const int size = std::clamp(fftSize, 64, kFftSize);
    const int ratio = kFftSize / size;
    const int bins = size / 2 + 1;
    std::vector<float> out(size_t(bins), 0.0f);
    if (isEmpty())
        return out;
    for (int k = 0; k < bins; ++k) {
        // At size 2048 the ratio is 4, so k = 10 averages source bins 38 to 41, and k = 0 just
        // bins 0 and 1. At ratio 1 the max() below keeps one bin in the range.
        const int from = std::max(0, k * ratio - ratio / 2);
        const int to = std::min(int(power.size()), k * ratio + std::max(1, ratio / 2));
        double sum = 0.0;
        for (int j = from; j < to; ++j)
            sum += power[size_t(j)];
        // The noise's |X|² grows with the window's length.
        out[size_t(k)] = float(sum / std::max(to - from, 1) * double(size) / kFftSize);
    }
    return out;
}

QList<double> NoisePrint::bandLevelsDBFS(const float (&centres)[10]) const
{
    QList<double> levels;
    const double windowEnergy = 3.0 * kFftSize / 8.0; // Σ w² of a periodic Hann window
    for (float centre : centres) {
        if (isEmpty() || centre >= sampleRate / 2.0) {
            levels.append(-120.0);
            continue;
        }
        const double lo = centre / std::sqrt(2.0), hi = centre * std::sqrt(2.0);
        const int k0 = std::max(1, int(std::ceil(lo * kFftSize / sampleRate)));
        const int k1 = std::min(int(power.size()) - 1, int(std::floor(hi * kFftSize / sampleRate)));
        double sum = 0.0;
        for (int k = k0; k <= k1; ++k)
            sum += power[size_t(k)];
        // The factor 2 adds the mirrored negative frequencies. The second doubling, inside the
        // logarithm, lifts a full-scale sine from its mean square of 0.5 to 0 dB.
        const double bandPower = 2.0 * sum / (kFftSize * windowEnergy);
        levels.append(bandPower > 1e-12 ? std::max(-120.0, 10.0 * std::log10(2.0 * bandPower)) : -120.0);
    }
    return levels;
}

} // namespace oryn
