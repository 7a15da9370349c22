#pragma once

#include <QList>

#include <array>
#include <vector>

namespace oryn {

/// A learned noise spectrum: the mean power per bin of a periodic-Hann STFT of
/// `kFftSize` samples over the quietest second of a file (channels mixed to mono).
struct NoisePrint {
    static constexpr int kFftSize = 8192;

    int sampleRate = 0;
    std::vector<float> power; ///< kFftSize / 2 + 1 bins, |X_k|² as FFTW gives it
    double startSeconds = 0.0; ///< where the learned second begins in the file

    bool isEmpty() const { return power.empty() || sampleRate <= 0; }
    bool operator==(const NoisePrint&) const = default;

    /// The same spectrum at another FFT size (a power of two up to kFftSize):
    /// neighbouring bins averaged and scaled to that window's energy.
    std::vector<float> atSize(int fftSize) const;
    /// The energy of the octave band around each centre frequency, in dBFS (a
    /// full-scale sine reads 0); -120 for a band above half the sample rate.
    QList<double> bandLevelsDBFS(const float (&centres)[10]) const;
};

} // namespace oryn
