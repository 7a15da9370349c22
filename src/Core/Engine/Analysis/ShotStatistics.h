#pragma once

#include <QImage>

namespace oryn {

struct GradeSettings;

/// What a shot match measures of a shot's pictures (sRGB-encoded values 0…1): the
/// mean Rec. 709 luma, its spread (standard deviation) and its 5th and 95th
/// percentiles, the mean (max − min) / max saturation, the mean hue (degrees, a
/// circular mean weighted by saturation, with the weight's mean length 0…1), the
/// mean colour differences Cb and Cr (−0.5…0.5, Rec. 709) and a colour
/// temperature estimated from the mean colour (McCamy's formula, kelvin).
struct ShotStatistics {
    double meanLuma = 0;
    double lumaSpread = 0;
    double lowLuma = 0;
    double highLuma = 0;
    double saturation = 0;
    double meanHue = 0;
    double hueWeight = 0;
    double meanCb = 0;
    double meanCr = 0;
    double temperature = 6500;

    /// The statistics of `picture` as the grade kernels draw it with `grade` (the
    /// same 8-bit picture the renderer makes); zeros for a null picture.
    static ShotStatistics of(const QImage& picture, const GradeSettings& grade);
    static ShotStatistics of(const QImage& picture);

    bool operator==(const ShotStatistics&) const = default;
};

} // namespace oryn
