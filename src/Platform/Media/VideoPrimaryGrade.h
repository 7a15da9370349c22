#pragma once

#include "Platform/Media/VideoPrimaryValues.h"

#include <QString>

#include <array>
#include <expected>

class QImage;

namespace oryn {

/// Lift, gamma and gain drawn by OpenColorIO's `GradingPrimaryTransform` in its
/// video style, on pictures whose values are display-encoded 0…1.
///
/// Video-style primary grading acts on each channel alone (saturation is left at
/// 1), so for 8-bit pictures the transform is run once on the 256 codes of each
/// channel and the pixels are then looked up; 16-bit working pictures go through
/// the processor itself. Values OpenColorIO would refuse (a gamma at or below
/// zero, a non-finite number) never reach it: `checked` brings them into range.
/// Thread-safe; processors are kept per value set.
namespace VideoPrimaryGrade {

/// The values with every number finite and inside what the transform accepts
/// (lift −1…1, gamma 0.1…10, gain 0…10); `adjusted` tells whether any was moved.
VideoPrimaryValues checked(const VideoPrimaryValues& values, bool* adjusted = nullptr);

/// The transform on one RGB triple (float, unclamped): the reference the tables
/// are made from. Fails with OpenColorIO's message when it refuses the values.
std::expected<std::array<float, 3>, QString> applyPixel(const VideoPrimaryValues& values, std::array<float, 3> rgb);

/// Draws `values` on `picture` in place (32-bit RGB, ARGB or the 16-bit working
/// format; alpha is kept). Neutral values leave every pixel untouched.
void apply(QImage& picture, const VideoPrimaryValues& values);

} // namespace VideoPrimaryGrade

} // namespace oryn
