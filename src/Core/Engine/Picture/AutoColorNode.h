#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/GradeSettings.h"

#include <QImage>

#include <array>

namespace oryn {

/// The "auto_color" effect drawn: the auto colour correction, as stored (each
/// shift already scaled by the blend strength), through the grade kernels on the
/// decoded picture.
///
/// The exposure shift is EV; the temperature shift moves the white point along the
/// Planckian locus: a shift of +2500 K takes a white of 6500 − 2500 = 4000 K to
/// 6500 K (linear-light channel gains that keep grey's luminance); the tint shift
/// (the measured green excess, 1 ≈ 0.02 of green above the red/blue mean) lowers
/// green; contrast and saturation are factors 1 + boost.
namespace AutoColorNode {

inline constexpr EffectType kType = EffectTypeName::autoColor;

EffectNode node();

/// Linear-light sRGB of a black body at `kelvin` (clamped to 1667…25000 K), green 1.
std::array<double, 3> planckianWhite(double kelvin);
/// The grade stages of the stored shifts.
GradeSettings settings(double exposureShift, double temperatureShift, double tintShift, double contrastBoost,
                       double saturationBoost);
/// The correction on a picture, for the node, the panel's preview and tests, its rows
/// spread over `threads` (0: all cores; see `NodeContext::threads`).
QImage apply(const QImage& picture, const GradeSettings& settings, int threads = 0);

} // namespace AutoColorNode

} // namespace oryn
