#pragma once

#include "Core/Engine/Audio/AudioAnalysisTask.h"
#include "Core/Engine/Audio/BeatDetectionResult.h"

#include <QString>

#include <span>
#include <vector>

namespace oryn::ORYNBeatDetector {

/// Analysis frames: 1,024 samples of mono 22,050 Hz audio, every 512 samples.
inline constexpr int kSampleRate = 22050;
inline constexpr int kFrameSize = 1024;
inline constexpr int kHop = 512;
inline constexpr double kHopSeconds = double(kHop) / kSampleRate;

/// Estimates the tempo of the first audio track of `path` and lists its beats in
/// frames of `frameRate` (at least 1). The audio is streamed into a spectral-flux
/// onset curve (about 43 values a second, all that is kept); the tempo comes from
/// its autocorrelation over the lags of 60…200 BPM, with the faster of two tempi an
/// octave apart preferred when the curve repeats at both; beats are followed from
/// the first strong onset, so a late start does not shift the grid, and the tempo is
/// fitted to the beats found. Silence gives no tempo and no beats.
///
/// Never fails: every error gives `BeatDetectionResult::empty()`. Blocks its thread.
BeatDetectionResult detect(const QString& path, double frameRate, const AnalysisProgress& progress = {});

/// `detect` as a job of `registry` (cancel stops it: its result is then empty), with progress.
Job<BeatDetectionResult> detectAsync(JobRegistry& registry, const QString& path, double frameRate);

/// The analysis after the onset curve (one spectral-flux value per frame), for
/// callers that already hold one.
BeatDetectionResult analyseOnsets(std::span<const float> onsets, double frameRate);

} // namespace oryn::ORYNBeatDetector
