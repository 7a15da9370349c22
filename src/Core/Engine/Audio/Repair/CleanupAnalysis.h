#pragma once

#include "Core/Engine/Audio/Repair/CleanupFindings.h"

#include <QString>

#include <atomic>
#include <expected>
#include <functional>

namespace oryn {

/// Measures what the cleanup can mend, streaming over the whole file (memory flat
/// in its length):
/// - hum: 50 and 60 Hz with their harmonics against their neighbours
///   (HumDetector); the stronger wins;
/// - clicks: impulses in a linear-prediction residual above 8 × its local median
///   deviation, in 4,096-frame regions of the mono mix, merged within 2 ms; only
///   an impulse with no other within 25 ms counts (a voice's pulses repeat);
/// - clipping: per channel, runs of 3 or more samples at or above 0.999;
/// - noise floor: the 10th percentile of the 50 ms RMS levels of the mono mix;
///   for steady sound (that percentile within 6 dB of the median: no pause to
///   hear noise in) the 10th percentile of what the predictor cannot foresee,
///   so a steady tone is not its own floor.
///
/// Fails with a message when the file cannot be read or holds no sound. Blocking;
/// run it on a media job. `progress` gets the fraction read.
namespace CleanupAnalysis {
std::expected<CleanupFindings, QString> analyze(const QString& path, const std::atomic<bool>* cancel = nullptr,
                                                const std::function<void(double)>& progress = {});
} // namespace CleanupAnalysis

} // namespace oryn
