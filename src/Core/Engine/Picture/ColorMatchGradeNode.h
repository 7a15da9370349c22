#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Color/ColorMatchAnalysis.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QImage>

namespace oryn {

/// The "color_match" effect drawn: the colour match's adjustments on the decoded
/// picture. Each channel v (0…1) takes the lift (v + lift × (1 − v)), then the gain
/// (× (1 + gain)), then the gamma (^ 1 / (1 + gamma)); warmth tilts red against
/// blue (positive toward blue, up to 15 % at ±1); the saturation factor scales
/// each pixel's distance from its luma. Stored measurements are not read.
namespace ColorMatchGradeNode {

inline constexpr EffectType kType = EffectTypeName::colorMatch;

EffectNode node();

/// The grade on a picture, for the node and tests.
QImage apply(const QImage& picture, const ColorMatchAnalysis& adjustments);

} // namespace ColorMatchGradeNode

} // namespace oryn
