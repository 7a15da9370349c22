#pragma once

#include "Core/Models/Timeline/SpeedKeyframe.h"

#include <QList>

#include <optional>

namespace oryn {

namespace SpeedKeyframePlacement {

/// Where the speed section's Segment and preset buttons put a new speed keyframe:
/// half-way into the clip, 5 frames later for each offset already taken. Near the
/// end of a short clip that probe can leave the clip or land on a taken offset; the
/// keyframe then goes to the free frame of the clip nearest to it (the earlier of two
/// as near). `durationFrames` is none without a clip (100 frames are assumed).
///
/// Returns the keyframes with the new one (fresh id, the velocity as given, ease on)
/// sorted by offset, equal offsets in their old order; none when every frame of the
/// clip is taken or the clip has no frame, for the caller to say so.
std::optional<QList<SpeedKeyframe>> withSpeedKeyframe(QList<SpeedKeyframe> keyframes,
                                                      std::optional<qint64> durationFrames, double velocity);

} // namespace SpeedKeyframePlacement

} // namespace oryn
