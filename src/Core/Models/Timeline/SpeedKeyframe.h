#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

namespace oryn {

/// One point of a clip's variable-speed ramp. A keyframe made without an
/// explicit id gets a fresh one.
struct SpeedKeyframe {
    QString id = newUuidString();
    /// Frames from the start of the clip.
    qint64 timelineOffset = 0;
    /// Playback rate of the segment that begins here; 1.0 is normal speed.
    double velocity = 1.0;
    /// True: the rate ramps smoothly into this point; false: it changes at once.
    bool ease = false;

    bool operator==(const SpeedKeyframe&) const = default;
};

size_t qHash(const SpeedKeyframe& keyframe, size_t seed = 0);

Json toJson(const SpeedKeyframe& keyframe);
/// All four keys are required.
JsonStatus fromJson(const Json& j, SpeedKeyframe& out);

} // namespace oryn
