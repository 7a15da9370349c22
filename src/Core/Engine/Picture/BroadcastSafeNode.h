#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QImage>

namespace oryn {

/// The "broadcast_safe" limiter, drawn last in its clip's chain.
///
/// Luma goes through a soft knee into the standard's legal range, aiming inside it
/// by about ten 8-bit code values, room for the ringing of the H.264 encoder at the
/// export's high quality: the top tenth of the range rolls off to about 96 %
/// instead of clipping, the bottom tenth rolls up to about 4 % above black (above
/// the 7.5 % setup for NTSC and PAL). Chroma is then pulled toward the pixel's luma
/// where the colour differences would come within twenty code values of the video
/// range's ends (Cb and Cr are kept within 36…220), and for NTSC and PAL where the
/// composite level would come within 9 IRE of −20…120 IRE. Both are mixed with the
/// picture by "strength". "reduceWhite" (the inspector's switch) is a plain limit
/// to the range, with no knee and no room.
///
/// A clip with the effect never hands its decoded frames to the encoder untouched:
/// super-whites and sub-blacks of the source are limited to the video range on the
/// way through the picture chain, so the movie's levels are legal.
namespace BroadcastSafeNode {

inline constexpr EffectType kType = EffectTypeName::broadcastSafe;

EffectNode node();

/// The limiter on a picture (32-bit RGB or the working format), for the node and tests.
QImage limit(const QImage& picture, const EffectNode& node, const EffectValues& values);

} // namespace BroadcastSafeNode

} // namespace oryn
