#pragma once

#include "Core/Models/Color/AutoColorMode.h"
#include "Core/Models/Color/AutoColorResult.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace oryn {

/// The auto colour measurement: one small frame a tenth into the part of the file
/// a clip shows, its brightness, contrast, red/blue and green/magenta balance and
/// saturation, and the correction that moves it toward a look's targets.
///
/// Every function may run on any thread; `measure` decodes, so it belongs on a worker.
namespace AutoColorAnalysis {

inline constexpr QSize kPictureSize{160, 90};

/// One frame's statistics (luma is Rec. 709 of the stored 8-bit values).
struct FrameMetrics {
    double meanLuma = 0.5;
    double estimatedKelvin = 6500;
    double greenBias = 0;
    double lumaStdDev = 0.15;
    double meanSaturation = 0.5;
    double noiseEstimate = 0.1;
    QString sceneType = QStringLiteral("balanced");
    double confidence = 0;
    bool operator==(const FrameMetrics&) const = default;
};

/// The kelvin bucket of a red/blue ratio (9000, 7500, 6500, 5500 or 4000).
double kelvinOfRatio(double ratio);
/// The statistics of a picture; the values of a frame that could not be measured
/// (the defaults above) for a picture without pixels.
FrameMetrics metrics(const QImage& picture);
/// The statistics of the frame a tenth into `durationSeconds` from `startSeconds` of
/// the file; none when the file has no picture there (no pictures, unreadable,
/// empty range).
std::optional<FrameMetrics> measure(const QString& path, double startSeconds, double durationSeconds);
/// The correction toward `mode`'s targets.
AutoColorResult result(const FrameMetrics& metrics, AutoColorMode mode);

} // namespace AutoColorAnalysis

} // namespace oryn
