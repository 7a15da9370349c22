#pragma once

namespace oryn {

/// What a rectangle search accepts. The aspect ratio is width ÷ height of the
/// fitted quadrilateral's bounding box, so bounds above 1 select wide shapes
/// (a power line) and bounds below 1 tall ones (a boom pole seen on end).
struct RectangleSearch {
    double minimumAspectRatio = 0.0;
    double maximumAspectRatio = 1e9;
    double minimumConfidence = 0.0;
    int maximumObservations = 8;

    bool operator==(const RectangleSearch&) const = default;
};

} // namespace oryn
