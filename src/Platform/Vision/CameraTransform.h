#pragma once

namespace oryn {

/// One frame's camera movement or its correction, as the stabiliser counts them:
/// a shift in pixels of the picture it was measured on, a rotation about the
/// picture's centre in radians and a zoom in percent (positive zooms in).
struct CameraTransform {
    double x = 0;
    double y = 0;
    double alpha = 0;
    double zoom = 0;

    bool operator==(const CameraTransform&) const = default;
};

} // namespace oryn
