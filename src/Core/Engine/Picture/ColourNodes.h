#pragma once

#include "Core/Engine/Picture/EffectNode.h"

#include <QImage>
#include <QList>

namespace oryn {

class EffectNodeRegistry;

/// The colour pipeline's picture nodes, in the order a clip draws them:
///
///     decoded picture → grade → the grade's LUT ("lutID", mixed by "lutStrength")
///     → placed in the working format → "advanced_color_grade": secondaries, then
///       each enabled LUT of the stack in order, mixed by its intensity
///
/// The grade and its LUT run on the decoded 8-bit picture (as the grade always
/// has); the stack and the secondaries on the 16-bit working picture, so steep
/// looks do not band. A grade without a LUT draws exactly as before. A LUT whose
/// file cannot be found or read is left out (the clip draws without it) and logged
/// once per file; a stored list that does not decode skips its stage, logged once.
namespace ColourNodes {

/// The grade's LUT parameters: "lutID" and "lutName" (texts) and "lutStrength"
/// (0…1, default 1, keyframable).
QList<EffectParameterSchema> gradeLutParameters();
/// The grade's LUT on `picture` (after the grade), as `values` give it.
void applyGradeLut(QImage& picture, const EffectValues& values);

/// The "advanced_color_grade" node: "lutStack" and "secondaries", the JSON texts
/// the advanced colour panel stores.
EffectNode advancedColorGrade();

void registerAll(EffectNodeRegistry& registry);

} // namespace ColourNodes

} // namespace oryn
