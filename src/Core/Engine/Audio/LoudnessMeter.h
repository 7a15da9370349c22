#pragma once

#include "Core/Engine/Audio/AudioAnalysisTask.h"
#include "Core/Engine/Audio/LoudnessReport.h"

#include <QString>

namespace oryn::LoudnessMeter {

/// Measures the first audio track of the local file `path` after ITU-R BS.1770 /
/// EBU R128: each channel is K-weighted and its power summed with its channel
/// weight (surrounds +1.5 dB, LFE left out), blocks are gated absolutely (−70 LUFS)
/// and relatively (−10 LU), the range comes from gated 3 s windows, and the peak is
/// the true peak of each channel (4× oversampled). The audio is streamed; memory does
/// not grow with the length of the file.
///
/// Never fails: a file that cannot be measured gives `LoudnessReport::notMeasured()`,
/// silence gives the floor. `frameRate` is accepted for callers that work in frames;
/// it does not change the measurement. Blocks its thread: call it from a worker.
/// A `progress` that returns false stops the measurement (the result is then not
/// measured).
LoudnessReport measure(const QString& path, double frameRate, const AnalysisProgress& progress = {});

/// The same measurement of the part of the file from `startSeconds` up to
/// `endSeconds` only (a clip's own source range). The file is still read from its
/// start; what lies outside the range is skipped.
LoudnessReport measureRange(const QString& path, double startSeconds, double endSeconds,
                            const AnalysisProgress& progress = {});

/// `measure` as a job of `registry` (cancel stops it: its result is then empty), with progress.
Job<LoudnessReport> measureAsync(JobRegistry& registry, const QString& path, double frameRate);

} // namespace oryn::LoudnessMeter
