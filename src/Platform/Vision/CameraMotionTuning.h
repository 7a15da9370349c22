#pragma once

namespace oryn {

/// How the camera motion detector searches (libvidstab's detection options, with
/// its defaults as ffmpeg's vidstabdetect sets them).
struct CameraMotionTuning {
    int shakiness = 5; ///< 1 little and slow shake … 10 strong and quick
    int accuracy = 15; ///< 1 … 15, at least `shakiness`
    int stepSize = 6;
    double minContrast = 0.25; ///< fields of less contrast are left out
    /// Measures every frame against the first instead of its predecessor, so the
    /// path can be held still (a tripod).
    bool tripod = false;

    bool operator==(const CameraMotionTuning&) const = default;
};

} // namespace oryn
