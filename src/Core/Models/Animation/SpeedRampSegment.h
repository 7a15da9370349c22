#pragma once

#include "Core/Models/Animation/SpeedRampEasing.h"
#include "Platform/Foundation/Json.h"

namespace oryn {

/// One stretch of a variable-speed clip: from `startFraction` to `endFraction` of
/// the clip's length it plays at `speed`, eased as `easing` says.
struct SpeedRampSegment {
    double startFraction = 0;
    double endFraction = 0;
    double speed = 1;
    SpeedRampEasing easing = SpeedRampEasing::linear;

    bool operator==(const SpeedRampSegment&) const = default;
};

/// {"startFraction", "endFraction", "speed", "easing"}; reading needs all four
/// (other keys are ignored) and the easing's exact raw value.
Json toJson(const SpeedRampSegment& segment);
JsonStatus fromJson(const Json& j, SpeedRampSegment& out);

} // namespace oryn
