#pragma once

namespace oryn {

/// A colour match of a clip to a reference: the two frames' mean luma and
/// saturation (0…1), and the adjustments that move the clip toward the reference:
/// lift, gamma and gain offsets, a warmth shift (−1…1, positive toward blue) and a
/// saturation factor (0…2, 1 no change).
struct ColorMatchAnalysis {
    double sourceMeanLuma = 0;
    double refMeanLuma = 0;
    double sourceSaturation = 0;
    double refSaturation = 0;
    double liftAdjust = 0;
    double gammaAdjust = 0;
    double gainAdjust = 0;
    double warmthAdjust = 0;
    double saturationScale = 1;
    bool operator==(const ColorMatchAnalysis&) const = default;
};

} // namespace oryn
