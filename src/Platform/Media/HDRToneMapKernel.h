#pragma once

#include <array>

namespace oryn {

/// The tone curves that take HDR light to the SDR picture.
enum class HDRToneCurve { reinhard, hable, aces, linearClip, hlgSystemGamma };

/// HDR light to SDR, on linear-light RGB where 1.0 is the SDR reference white
/// (100 nits) and `peak` the source's brightest level on the same scale (10 for
/// 1000 nits).
///
/// The curves are ffmpeg's tonemap formulas where it has them: Reinhard
/// s / (s + 0.5) × (peak + 0.5) / peak, Hable's filmic curve divided by its
/// value at the peak, linear s / peak clipped; ACES is the published fitted curve
/// (Narkowicz) scaled to reach 1 at the peak; HLG system gamma is the BT.2100
/// OOTF with γ = 1.2 + 0.42 log10(peak nits / 1000), brought to 1 at the peak.
/// With `maxRGB` the curve maps the largest channel and all three are scaled by
/// the same ratio, so hue and saturation are kept (as ffmpeg's tonemap filter
/// does); otherwise each channel goes through the curve alone. Not-a-number and
/// negative inputs read as 0; a peak at or below 1 (or not a number) is taken as 1.
namespace HDRToneMapKernel {

/// The ST 2084 (PQ) signal 0…1 to linear light on the 100-nit scale (0…100).
double pqToLinear(double signal);
/// The HLG signal 0…1 to scene-linear light 0…1 (BT.2100 inverse OETF).
double hlgToSceneLinear(double signal);

/// One value through the curve.
double curve(HDRToneCurve curve, double value, double peak);
/// One pixel through the curve, then gamut compression from BT.2020 to BT.709
/// primaries when `toBT709` (the matrix, then out-of-range colours pulled toward
/// their luma), then `saturation` about luma. Results are 0…1.
std::array<double, 3> toneMap(std::array<double, 3> rgb, HDRToneCurve curve, double peak, bool maxRGB,
                              bool toBT709 = true, double saturation = 1.0);

} // namespace HDRToneMapKernel

} // namespace oryn
