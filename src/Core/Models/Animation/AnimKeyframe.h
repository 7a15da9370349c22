#pragma once

#include "Core/Models/Animation/InterpolationType.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

namespace oryn {

/// One keyframe of an animation curve: a value at a place on the clip's length.
struct AnimKeyframe {
    QString id = newUuidString();
    double normalizedTime = 0; ///< 0 the clip's start, 1 its end
    double value = 0; ///< in the curve parameter's unit
    InterpolationType interpolation = InterpolationType::ease;

    bool operator==(const AnimKeyframe&) const = default;
};

Json toJson(const AnimKeyframe& keyframe);
/// Every key is required; an interpolation that names no case fails.
JsonStatus fromJson(const Json& j, AnimKeyframe& out);

} // namespace oryn
