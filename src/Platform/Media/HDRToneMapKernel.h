#pragma once

#include <array>

class QImage;

namespace oryn {

struct HDRSignal;
struct HDRToSDROptions;

/// The tone curves that take HDR light to the SDR picture.
enum class HDRToneCurve { reinhard, hable, aces, linearClip, hlgSystemGamma };

/// HDR light to SDR, on linear-light RGB where 1.0 is the SDR reference white
/// (100 nits) and `peak` the source's brightest level on the same scale (10 for
/// 1000 nits).
///
/// The curves are ffmpeg's tonemap formulas where it has them: Reinhard
/// s / (s + 1) × (peak + 1) / peak (its default local contrast of 0.5, an offset
/// of (1 − 0.5) / 0.5), Hable's filmic curve divided by its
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
/// One pixel from BT.2020 to BT.709 primaries when `toBT709` (in linear light, as
/// ffmpeg's chain converts before its tonemap filter), through the curve, with
/// colours still outside BT.709 pulled toward their luma, then `saturation`
/// about luma. Results are 0…1.
std::array<double, 3> toneMap(std::array<double, 3> rgb, HDRToneCurve curve, double peak, bool maxRGB,
                              bool toBT709 = true, double saturation = 1.0);

/// A decoded HDR picture (`signal`: 64-bit RGB holding the file's PQ or HLG values)
/// as the project's SDR picture: 32-bit RGB in BT.709 primaries. PQ is display
/// light; HLG is taken to display light by the system gamma of a 1000-nit display
/// (1.2) on each channel, as ffmpeg's zscale does; both on the 100-nit scale.
/// Then, per pixel, `toneMap` with the options' curve, peak and saturation, and
/// the result encoded for a display of the options' gamma (L^(1/γ); with γ 2.4
/// that is BT.1886's, as ffmpeg's display-referred `zscale=t=bt709` writes it).
/// Runs in bands over the compute pool. A picture that is no HDR signal comes back
/// as it is.
QImage toStandardPicture(const QImage& signal, const HDRSignal& kind, const HDRToSDROptions& options);

} // namespace HDRToneMapKernel

} // namespace oryn
