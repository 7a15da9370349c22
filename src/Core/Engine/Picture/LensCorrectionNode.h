#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/LensCorrectionSettings.h"

#include <QImage>
#include <QPointF>

#include <optional>

namespace oryn {

/// The "lens_correction" stage, on the clip's decoded picture. Each drawn pixel q
/// (−0.5…0.5 of the width and height from the middle) is taken, in this order:
///
///     q ÷ fit (scale to fit: zoomed in just enough that no empty border shows)
///     → the shear undone (x' = x + h·y, y' = y + v·x)
///     → the source point p with p × (1 + 0.6·d·|p|²) = q, the mapping the
///       panel's grid draws (`LensCorrectionSettings::gridScale`)
///     → red and blue sampled that many pixels to the left and up of it
///       (project pixels), so those channels move right by their shift
///     → brightened by 1 / (1 − 0.4·amount·r²), r 1 at the corners (vignette
///       removal)
///
/// A correction that is off or all zero gives back the picture untouched; pure
/// whole-pixel channel shifts move pixels exactly.
namespace LensCorrectionNode {

inline constexpr EffectType kType = EffectTypeName::lensCorrection;

LensCorrectionSettings settingsOf(const EffectNode& node, const EffectValues& values);
/// The source point whose picture lands at `q` (normalised), or none when no
/// source point does (strong pincushion beyond the picture's reach).
std::optional<QPointF> sourceOf(double distortion, QPointF q);
/// The zoom that scale to fit applies (1 when nothing would show a border).
double fitScale(const LensCorrectionSettings& settings, QSizeF pixels);
QImage draw(const QImage& picture, const LensCorrectionSettings& settings, const NodeContext& context);
EffectNode node();

} // namespace LensCorrectionNode

} // namespace oryn
