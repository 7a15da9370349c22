#pragma once

#include "Core/Engine/Picture/EffectNode.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

class EffectNodeRegistry;
struct RenderGraph;

/// The colour pipeline's picture nodes, in the order a clip draws them:
///
///     decoded picture → grade → its tone curves → its hue/sat curves → its LUT ("lutID", mixed by "lutStrength")
///     → placed in the working format → "advanced_color_grade": secondaries, then
///       each enabled LUT of the stack in order, mixed by its intensity
///
/// The board, the wheels and the curves effects draw on the decoded picture too,
/// in the clip's stack order (`ColorBoardNode`, `ColorWheelsNode`).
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
/// The grade's curve parameters: "curves" (tone curves) and "hsl_curves" (hue/sat curves).
QList<EffectParameterSchema> gradeCurveParameters();
/// The grade's curves on `picture` (after its sliders, before its LUT).
void applyGradeCurves(QImage& picture, const EffectValues& values);

/// The "color_grade_preset" node: an applied grade preset's adjustments on the
/// grade's scale, then its look (a built-in LUT by file name) mixed by its strength.
EffectNode gradePreset();

/// The "color_curves" node: the curves panel's tone curves, on the decoded picture.
EffectNode colorCurves();

/// The "advanced_color_grade" node: "lutStack" and "secondaries", the JSON texts
/// the advanced colour panel stores.
EffectNode advancedColorGrade();

/// The LUTs `graph` may draw (its compounds' too), each once: the grade's "lutID"
/// and every enabled stack entry of an "advanced_color_grade" with some
/// intensity, as (id, stored file path).
QList<std::pair<QString, std::optional<QString>>> looksOf(const RenderGraph& graph);
/// Starts making the LUTs of `graph` ready to draw on the media pool and returns
/// at once: reading a look through OpenColorIO takes tens of milliseconds, which
/// the first frame drawn (the paused viewer's) would otherwise wait for. A frame
/// that comes while a look is still being read waits for that reading.
void openLooksAhead(const RenderGraph& graph);

void registerAll(EffectNodeRegistry& registry);

} // namespace ColourNodes

} // namespace oryn
