#pragma once

#include "Media/Editing/SilenceStretch.h"
#include "Platform/Media/MediaError.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <span>

namespace oryn {

/// The sound of a whole media file reduced for the waveform trimmer: a
/// peak-normalised RMS envelope and the stretches of silence in it.
///
/// The envelope follows one bucket rule over every frame of the file: with L
/// frames and `bucketCount` N, a bucket holds B = ⌊L / N⌋ frames (1 when L < N), the
/// frames of a last incomplete bucket are left out, and a bucket's value is the
/// root of its squares summed in double precision over every channel, divided by
/// B × channels; the loudest value becomes 1 (an all-silent file stays all 0).
///
/// Silence is measured on the same samples: the RMS of 50 ms windows, stepped every
/// 10 ms; a stretch is a run of windows whose level stays below the threshold
/// (dBFS) for at least half a second, from the first window's start to the last
/// window's end.
///
/// The file is decoded once, in chunks, so memory stays flat whatever its length
/// (a second pass runs only when the container's length was too far off to place
/// the buckets). A long file is decoded in ranges at once, one reader each, on
/// the compute pool and the calling thread; the ranges are cut at exact frames
/// and joined so that the result is the one a single pass gives (up to the order
/// of additions). A file that cannot be read in ranges is read in one pass. Runs
/// on a worker; `cancelled` is polled between chunks.
struct WaveformAnalysis {
    QList<float> samples;
    QList<SilenceStretch> silences;
    qint64 frameCount = 0;
    int sampleRate = 0;
    int channelCount = 0;

    double durationSeconds() const { return sampleRate > 0 ? double(frameCount) / sampleRate : 0.0; }

    static constexpr double kMinimumSilenceSeconds = 0.5;
    static constexpr double kWindowSeconds = 0.05;
    static constexpr double kStepSeconds = 0.01;

    using Progress = std::function<void(float fraction)>;
    static std::expected<WaveformAnalysis, MediaError> analyse(const QString& path, qsizetype bucketCount,
                                                               double silenceThresholdDB,
                                                               const std::atomic<bool>* cancelled = nullptr,
                                                               const Progress& progress = {});

    /// `analyse` in up to `parts` ranges of at least a second each (1: one pass).
    static std::expected<WaveformAnalysis, MediaError> analyseInParts(const QString& path, qsizetype bucketCount,
                                                                      double silenceThresholdDB, int parts,
                                                                      const std::atomic<bool>* cancelled = nullptr,
                                                                      const Progress& progress = {});

    /// The envelope rule over whole channels held in memory (the reference).
    static QList<float> envelope(const QList<std::span<const float>>& channels, qsizetype bucketCount);
    /// The bucket size for `frames` frames in `bucketCount` buckets (0 for no frames).
    static qint64 bucketSize(qint64 frames, qsizetype bucketCount);
};

} // namespace oryn
