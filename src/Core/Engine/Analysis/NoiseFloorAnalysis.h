#pragma once

#include <QSize>
#include <QString>

#include <expected>
#include <utility>

class QImage;

namespace oryn {

class ClipPictureSampler;

/// How much fine-grained luma and chroma energy a clip's picture holds, as noise
/// floors in dB, and the denoise amounts that suggests.
///
/// One frame at 0.4 of the clip (at most 160 × 90) is walked on a sparse grid
/// (step width ÷ 16); at each point the Laplacian magnitude of the BT.709 luma and
/// of the chroma |R − Y| + |B − Y| (channels 0…1) is taken; a floor is
/// 20·log10 of the median magnitude (so edges and lines of detail, a few points
/// of the grid, do not count as noise), at least −120 dB (−40 dB for a frame too
/// small to sample).
namespace NoiseFloorAnalysis {

inline constexpr QSize kPictureSize{160, 90};

/// (luma, chroma) floors of one picture.
std::pair<double, double> floors(const QImage& picture);
/// The floors of the clip's picture; the unreadable message when it has none.
std::expected<std::pair<double, double>, QString> measure(ClipPictureSampler& pictures);
/// A luma floor below this is a clean picture: the grain of 8-bit quantisation and
/// fine detail, no noise a denoiser should take out (noise of two levels in 255
/// already measures about −26 dB).
inline constexpr double kCleanLumaFloor = -30;
bool isClean(double lumaFloor);
/// (luma, chroma) amounts for a luma floor: 0.2 below −20 dB, 0.5 below −12 dB,
/// else 0.8; chroma 1.2 times that, at most 1.
std::pair<double, double> suggestion(double lumaFloor);

} // namespace NoiseFloorAnalysis

} // namespace oryn
