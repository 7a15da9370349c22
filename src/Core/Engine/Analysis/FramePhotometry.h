#pragma once

namespace oryn {

/// One frame's brightness and colour for a colour match: mean Rec. 709 luma of
/// the stored values, mean (max − min) / max saturation, a colour temperature
/// estimated from the red/blue balance (4000, 5500, 6500, 7500 or 9000 K) and a
/// confidence (0 when no frame could be read).
struct FramePhotometry {
    double meanLuma = 0.5;
    double estimatedTemp = 6500;
    double saturation = 0.5;
    double confidence = 0;
    bool operator==(const FramePhotometry&) const = default;
};

} // namespace oryn
