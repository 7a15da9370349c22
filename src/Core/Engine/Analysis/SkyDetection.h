#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class ClipPictureSampler;

/// Whether a clip shows sky, from frames sampled across it (`SkyDetector` on each).
///
/// Confidence is the share of the top band that is sky, times how stable the
/// region stays from frame to frame (the mean overlap of consecutive masks). A
/// sky is reported when most of the top band is sky in the mean, the region is
/// not a sliver, and the confidence is at least a third.
struct SkyDetectionResult {
    bool found = false;
    double confidence = 0;
    /// Set when no picture of the clip could be read.
    std::optional<QString> failure;
};

namespace SkyDetection {

inline constexpr int kSamples = 6;

/// Judges the masks of sampled frames (see `SkyDetector::find`).
SkyDetectionResult judge(const QList<double>& topCoverages, const QList<double>& areas, const QList<QImage>& masks);
/// Samples `kSamples` frames spread over the clip; `progress` gets 0…1 and
/// returns false to stop (the result then says nothing was found).
SkyDetectionResult detect(ClipPictureSampler& pictures, const std::function<bool(double)>& progress = {});

} // namespace SkyDetection

} // namespace oryn
