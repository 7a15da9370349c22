#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/SkyPreset.h"

#include <QImage>

namespace oryn {

/// The "sky_replacement" stage, on the clip's decoded picture:
///
///     the sky found in this frame and its two neighbours (`SkyDetector`, at
///     reduced size), averaged so it holds still
///     → scaled up and feathered by the edge blend ("intensity")
///     → the preset's sky drawn procedurally: its colour at the top to a lighter
///       horizon, fractal-noise clouds for the cloudy skies, stars at night
///     → the sky laid in where the mask says; the rest of the picture tinted
///       toward the sky's mean colour by the lighting match ("blendOpacity")
///
/// Where no sky is found, or the preset is not a built-in one, the picture is
/// given back untouched; with lighting match 0, so is everything outside the
/// feathered sky.
namespace SkyReplacementNode {

inline constexpr const char* kType = "sky_replacement";

/// The preset's sky at `size`, the horizon at row `horizon`, clouds moving with `frame`.
QImage drawSky(const SkyPreset& preset, QSize size, int horizon, qint64 frame);
/// The picture with its sky replaced, from the reduced masks of this frame and
/// its neighbours.
QImage replace(const QImage& picture, const QList<QImage>& masks, const SkyPreset& preset, double edgeBlend,
               double lightingMatch, qint64 frame);
EffectNode node();

} // namespace SkyReplacementNode

} // namespace oryn
