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
    /// Measures every this many frames of the file (a timelapse steadied as it
    /// plays); 1 measures every frame.
    int frameStep = 1;

    bool operator==(const StabilizationPassSource&) const = default;
};

} // namespace oryn
