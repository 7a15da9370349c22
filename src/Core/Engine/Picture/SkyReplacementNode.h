#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/SkyPreset.h"

#include <QImage>

namespace oryn {

/// The "sky_replacement" stage, on the clip's decoded picture:
///
///     the sky found in this frame and its two neighbours (`SkyDetector`, at
///     reduced size), averaged so it holds still
///     → scaled up and feathered by the edge blend ("intensity")
///     → the preset's sky drawn procedurally: its colour at the top to a lighter
///       horizon, fractal-noise clouds for the cloudy skies, stars at night
///     → its hue turned and its saturation raised in YCbCr ("hueShift", degrees;
///       "saturation", 0 keeps it)
///     → the sky laid in where the mask says; the rest of the picture tinted
///       toward the sky's mean colour by the lighting match ("blendOpacity")
///     → where the ground below mirrors the old sky (a lake, a wet street), the
///       new sky mirrored about the same line, by the reflection's strength
///     → with depth fade, the ground nearest the horizon hazed toward the new
///       sky's horizon colour, less with every row further down
///
/// Where no sky is found, or the preset is not a built-in one, the picture is
/// given back untouched; with lighting match 0, so is everything outside the
/// feathered sky.
namespace SkyReplacementNode {

inline constexpr EffectType kType = EffectTypeName::skyReplacement;

/// How the new sky is laid into the picture.
struct SkyLayerSettings {
    double edgeBlend = 0.5; ///< 0…1: the mask's feather
    double lightingMatch = 0.8; ///< 0…1: the ground tinted toward the sky
    double reflection = 0; ///< 0…1: the new sky in what mirrored the old one
    bool depthFade = false; ///< the ground near the horizon hazed by the sky
    double saturation = 0; ///< -1…1: the sky's chroma scaled by 1 + this
    double hueShift = 0; ///< degrees: the sky's chroma turned by this
};

/// The preset's sky at `size`, the horizon at row `horizon`, clouds moving with `frame`.
QImage drawSky(const SkyPreset& preset, QSize size, int horizon, qint64 frame);
/// The picture with its sky replaced, from the reduced masks of this frame and
/// its neighbours.
QImage replace(const QImage& picture, const QList<QImage>& masks, const SkyPreset& preset, double edgeBlend,
               double lightingMatch, qint64 frame);
QImage replace(const QImage& picture, const QList<QImage>& masks, const SkyPreset& preset,
               const SkyLayerSettings& settings, qint64 frame);
/// `sky`'s chroma (BT.601 Cb and Cr) turned by `hueShift` degrees and scaled by
/// 1 + `saturation`, its luma kept.
void shiftColour(QImage& sky, double hueShift, double saturation);
EffectNode node();

} // namespace SkyReplacementNode

} // namespace oryn
