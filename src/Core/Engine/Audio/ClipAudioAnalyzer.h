#pragma once

#include "Core/Models/Audio/ClipAudioAnalysis.h"

#include <QString>

#include <atomic>
#include <optional>
#include <span>

namespace oryn::ClipAudioAnalyzer {

/// About this many samples (all channels counted) of a file's beginning are
/// measured; the decoded chunk that crosses the limit goes in whole.
inline constexpr qsizetype kReadLimit = 882'000;

/// The record every failure gives: RMS −18, peak −6, floor −60, range 54, ZCR 0.15,
/// no tempo, no label, no recommendation.
ClipAudioAnalysis neutral();

/// Measures the first audio track of the file at `path`: 16-bit interleaved samples
/// at the track's own rate, read from the start until about kReadLimit samples.
/// Never fails: a missing, soundless, undecodable or truncated file, or 200 samples
/// or fewer, gives neutral(). `cancel`, when set, stops the read early (what was
/// read is still measured). Blocks its thread; runs anywhere.
ClipAudioAnalysis analyze(const QString& path, const std::atomic<bool>* cancel = nullptr);

/// The measurements and verdict of interleaved 16-bit samples of `channels`
/// channels at `sampleRate` (neutral() for 200 samples or fewer).
ClipAudioAnalysis measure(std::span<const qint16> interleaved, int sampleRate, int channels);

/// The tempo of interleaved float samples: window energies of 512 frames of the
/// mono mix, onsets where the energy rises by more than 0.01, and the votes of the
/// onset intervals in 5 BPM bins from 60 to 200 at the real window rate
/// (sampleRate ÷ 512). None when fewer than two intervals agree.
std::optional<double> detectBPM(std::span<const float> interleaved, int sampleRate, int channels);

/// The verdict's rule on the measurements (one of seven texts).
QString classify(double rmsDb, double peakDb, double noiseFloorDb, double zcrRatio);
/// Fills the recommendation fields of `analysis` from its measurements and label.
void recommend(ClipAudioAnalysis& analysis);

} // namespace oryn::ClipAudioAnalyzer
