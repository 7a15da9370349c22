#pragma once

#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <vector>

namespace oryn {

/// Finds breaths: short stretches whose level stays between the noise floor and
/// the speech level.
///
///     file -> 25 ms window levels (mono mix, dBFS; -100 for digital silence)
///          -> floor F = 5th percentile, peak P = 90th percentile
///          -> band [F + 6, P - 15] dB
///          -> runs of 2 … 20 windows inside the band, each with a confidence of
///             how near its mean level lies to the band's centre
///
/// The whole file is measured, streaming (only the levels are kept).
namespace BreathDetection {

struct Levels {
    int sampleRate = 0;
    int window = 1; ///< frames per level
    std::vector<float> levels;
};

/// The 25 ms levels of the whole file; failures are the user's messages.
std::expected<Levels, QString> measure(const QString& path, const std::atomic<bool>* cancel = nullptr,
                                       const std::function<void(double)>& progress = {});

/// The breaths in `levels` whose confidence reaches `minimumConfidence`, in
/// frames at `frameRate` (at least 1). Fails with the dynamic-range message when
/// the band is empty.
std::expected<QList<BreathDetectionResult>, QString> find(const Levels& levels, double frameRate,
                                                          double minimumConfidence);

} // namespace BreathDetection

} // namespace oryn
