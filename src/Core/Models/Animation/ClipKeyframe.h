#pragma once

#include "Core/Models/Animation/ClipKeyframeInterpolation.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

namespace oryn {

/// One keyframe of a keyframe list: a parameter's value at a frame.
struct ClipKeyframe {
    QString id = newUuidString();
    QString parameter;
    qint64 frame = 0;
    double value = 0;
    ClipKeyframeInterpolation interpolation = ClipKeyframeInterpolation::linear;

    bool operator==(const ClipKeyframe&) const = default;
};

Json toJson(const ClipKeyframe& keyframe);
/// Every key is required; an interpolation that names no case fails.
JsonStatus fromJson(const Json& j, ClipKeyframe& out);

} // namespace oryn
