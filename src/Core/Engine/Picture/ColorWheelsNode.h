#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Platform/Media/VideoPrimaryValues.h"

#include <array>

namespace oryn {

/// The "color_wheels" node: shadows, midtones and highlights as lift, gamma and
/// gain of OpenColorIO's video-style primary grading (`VideoPrimaryGrade`).
///
/// Each wheel's hue and saturation give a colour vector: the zero-luma colour of
/// the hue at full saturation (display-encoded), times the saturation. Its
/// brightness is the master value:
///
///     lift  = `kLiftReach` × vector,   master `kLiftReach` × brightness
///     gamma = 2^vector,                master 2^brightness
///     gain  = 2^(`kGainReach` × vector), master 2^brightness
///
/// so every wheel at its centre with brightness 0 is neutral and leaves the
/// picture untouched. The stored keys are "<range>_hue" (degrees),
/// "<range>_sat" (0…1) and "<range>_brightness" (−1…1).
namespace ColorWheelsNode {

inline constexpr double kLiftReach = 0.25;
inline constexpr double kGainReach = 0.5;

/// The zero-luma colour vector of a wheel.
std::array<double, 3> colourVector(double hueDegrees, double saturation);
/// The primary-grading values of the three wheels in `values`.
VideoPrimaryValues primaryOf(const EffectValues& values);

EffectNode make();

} // namespace ColorWheelsNode

} // namespace oryn
