#pragma once

#include "Core/Engine/Audio/AudioAnalysisTask.h"

#include <QList>
#include <QString>

namespace oryn {

/// A coarse spectrogram for display: up to 120 columns over the first 90 s of a
/// file, each of 64 equal frequency bands from 0 to half the sample rate, lowest
/// first. A band holds the level of its strongest FFT bin in dB relative to full
/// scale: 10·log10 of the bin's power against that of a full-scale sine, so a
/// full-scale sine centred on a bin reads 0 dB.
struct Spectrogram {
    static constexpr int kBands = 64;
    static constexpr int kMaxColumns = 120;
    static constexpr double kMaxSeconds = 90.0;
    static constexpr double kSilenceDB = -200.0;

    QList<QList<double>> columnsDB;
    int sampleRate = 0;
    double seconds = 0; ///< of audio analysed

    bool isEmpty() const { return columnsDB.isEmpty(); }
    /// The columns as 0…1 for colouring: a level at or below −range is 0, 0 dB or
    /// above is 1, linear in between.
    QList<QList<double>> normalized(double dynamicRangeDB) const;

    bool operator==(const Spectrogram&) const = default;
};

namespace SpectrogramAnalysis {

/// Analyses the first audio track of `path` (mixed to mono at its own rate) with
/// a Hann-windowed FFT of `fftSize` points (a power of two from 256 to 16,384).
/// Only the first 90 s are read. Never fails: an unreadable file, one without
/// sound, or one shorter than `fftSize` samples gives an empty spectrogram.
/// Blocks its thread; a `progress` that returns false stops it (empty result).
Spectrogram compute(const QString& path, int fftSize, const AnalysisProgress& progress = {});

/// `compute` as a job of `registry` (cancel stops it: its result is then empty), with progress.
Job<Spectrogram> computeAsync(JobRegistry& registry, const QString& path, int fftSize);

} // namespace SpectrogramAnalysis

} // namespace oryn
