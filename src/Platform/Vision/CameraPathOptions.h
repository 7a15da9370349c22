#pragma once

namespace oryn {

/// How a measured camera path becomes corrections (libvidstab's transform
/// options; the defaults are ffmpeg's vidstabtransform's, except black edges).
struct CameraPathOptions {
    /// Frames on each side the path is smoothed over; 0 holds the camera still.
    int smoothing = 15;
    /// The measured motions are relative to the previous frame (false: to the first).
    bool relative = true;
    int maxShift = -1; ///< pixels of the measured picture; −1 no limit
    double maxAngle = -1; ///< radians; −1 no limit
    /// 0 no zoom, 1 one zoom for the whole clip so no edge shows, 2 a zoom that
    /// follows the corrections.
    int optimalZoom = 1;
    double zoomPercent = 0; ///< added to the optimal zoom
    double zoomSpeed = 0.25; ///< percent per frame, for the following zoom
    /// Added to every correction's angle (horizon levelling), in radians.
    double levelAngle = 0;

    bool operator==(const CameraPathOptions&) const = default;
};

} // namespace oryn
