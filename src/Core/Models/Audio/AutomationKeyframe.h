#pragma once

#include "Core/Models/Effects/Keyframe.h"

#include <QString>

namespace oryn {

/// One point of an automation lane. `frame` counts timeline frames for a bus or
/// the master, and frames from the clip's start for a clip, as clip volume
/// keyframes do. "ease" moves along a smoothstep, "hold" steps.
struct AutomationKeyframe {
    QString id;
    qint64 frame = 0;
    double value = 0;
    KeyframeInterpolation interpolation = KeyframeInterpolation::linear;

    bool operator==(const AutomationKeyframe&) const = default;
};

} // namespace oryn
