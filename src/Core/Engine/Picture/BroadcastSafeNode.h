#pragma once

#include "Core/Engine/Picture/EffectNode.h"

#include <QImage>

namespace oryn {

/// The "broadcast_safe" limiter, drawn last in its clip's chain.
///
/// Luma goes through a soft knee into the standard's legal range, aiming a little
/// inside it (a lossy encoder rings around edges by a few code values): the top
/// tenth of the range rolls off below 100 % instead of clipping, the bottom tenth
/// rolls up above black (above the 7.5 % setup for NTSC and PAL). Chroma is then
/// pulled toward the pixel's luma where the colour differences would leave the
/// video range (Cb and Cr outside 16…240), and for NTSC and PAL where the
/// composite level would leave −20…120 IRE. Both are mixed with the picture by
/// "strength". "reduceWhite" (the inspector's switch) is a plain limit to the
/// range, with no knee.
///
/// A clip with the effect never hands its decoded frames to the encoder untouched:
/// super-whites and sub-blacks of the source are limited to the video range on the
/// way through the picture chain, so the movie's levels are legal.
namespace BroadcastSafeNode {

inline constexpr auto kType = "broadcast_safe";

EffectNode node();

/// The limiter on a picture (32-bit RGB or the working format), for the node and tests.
QImage limit(const QImage& picture, const EffectNode& node, const EffectValues& values);

} // namespace BroadcastSafeNode

} // namespace oryn
