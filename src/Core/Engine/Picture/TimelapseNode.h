#pragma once

#include "Core/Engine/Picture/EffectNode.h"

namespace oryn {

/// The picture side of a "timelapse" effect: deflicker. Its speed, ramps, reverse
/// and motion blur are the clip's time map (see `ClipTimeMap`).
///
/// Deflicker evens each frame's mean luma towards the mean over a moving window of
/// the frame and the four after it (as they play), by "deflickerStrength" (0 keeps
/// the frame, 1 moves it all the way), when "deflickerEnabled" is on. A
/// "Hyperlapse", or any mode with "stabilizationEnabled", is then steadied by the
/// stabiliser run over the frames the timelapse shows (every multiplier-th frame
/// of the file), smoothed as they play.
namespace TimelapseNode {

EffectNode make();

} // namespace TimelapseNode

} // namespace oryn
