#pragma once

#include "Core/Engine/Picture/EffectNode.h"

namespace oryn {

/// The picture side of a "timelapse" effect: deflicker. Its speed, ramps, reverse
/// and motion blur are the clip's time map (see `ClipTimeMap`).
///
/// Deflicker evens each frame's mean luma towards the mean over a moving window of
/// the frame and the four after it (as they play), by "deflickerStrength" (0 keeps
/// the frame, 1 moves it all the way), when "deflickerEnabled" is on.
namespace TimelapseNode {

EffectNode make();

} // namespace TimelapseNode

} // namespace oryn
