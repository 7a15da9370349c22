#pragma once

#include "Core/Engine/Picture/ColorBoardCorrection.h"
#include "Core/Engine/Picture/EffectNode.h"

#include <QImage>

#include <array>

namespace oryn {

/// The "color_board" node: the board's twelve pucks drawn on the decoded picture.
///
/// The tonal ranges are a smooth partition of the pixel's Rec. 709 luma Y (of its
/// encoded values): shadows (1 − Y)², midtones 2Y(1 − Y), highlights Y², which
/// sum to 1; master weighs 1 everywhere. Per pixel, in this order:
///
///     exposure   EV = master + Σ weight × range, applied in linear light
///     saturation chroma × (1 + master) × (1 + Σ weight × range), never below 0
///     colour     + Σ weight × push × `kColorPush` × the zero-luma colour of the hue
///
/// The stored effect keeps every mode's pucks under "pucksByMode" (the mode's name
/// → its four pucks); an effect written before that key existed has only the
/// shown mode's pucks ("pucks" with "mode"), and draws those. A neutral board
/// leaves every pixel untouched, and a board with only a master exposure draws
/// exactly as the grade's exposure.
namespace ColorBoardNode {

/// How far a full colour push moves a channel (display-encoded, 0…1).
inline constexpr double kColorPush = 0.25;

/// The corrections stored in the effect's parameters. A puck off the board or not
/// a number is brought back onto it (centre for not a number), logged once.
ColorBoardCorrection correctionOf(const EffectValues& values);

/// The weights of shadows, midtones and highlights at luma `y` (0…1).
std::array<double, 3> tonalWeights(double y);

/// Draws the corrections on a 32-bit picture in place.
void apply(QImage& picture, const ColorBoardCorrection& correction);

EffectNode make();

} // namespace ColorBoardNode

} // namespace oryn
