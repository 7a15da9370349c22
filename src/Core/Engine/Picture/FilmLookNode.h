#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Color/FilmLookSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QImage>

namespace oryn {

/// The "film_grain" stage: a film look drawn on the clip's decoded picture, in
/// this order:
///
///     tone (bleach bypass: the luma overlaid and mixed back by its amount;
///           contrast boost about mid grey; saturation shift about the luma)
///     → halation (what lies above a highlight threshold, blurred by the radius,
///       tinted red, orange or white, added back)
///     → vignette (amount, radius, softness; darker toward the corners)
///     → grain (mono or per channel, standard deviation by the amount, grains of
///       the size in project pixels, strongest in the midtones)
///
/// Grain is seeded by the clip's id and frame: viewer and export draw the same
/// grain, and it changes every frame. A look that is off, or whose amounts are
/// all 0, gives back the picture untouched.
namespace FilmLookNode {

inline constexpr EffectType kType = EffectTypeName::filmGrain;
/// Standard deviation of the grain at amount 1 on mid grey, in 0…1 units.
inline constexpr double kGrainDeviation = 0.12;

FilmLookSettings settingsOf(const EffectNode& node, const EffectValues& values);
QImage draw(const QImage& picture, const FilmLookSettings& settings, const NodeContext& context);
EffectNode node();

} // namespace FilmLookNode

} // namespace oryn
