#pragma once

#include "Platform/Vision/CameraMotionTuning.h"

#include <QString>

namespace oryn {

/// The part of a media file one stabilisation pass measures, and how.
struct StabilizationPassSource {
    QString filePath;
    double startSeconds = 0;
    double durationSeconds = 0;
    CameraMotionTuning tuning;

    bool operator==(const StabilizationPassSource&) const = default;
};

} // namespace oryn
