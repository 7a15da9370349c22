#pragma once

#include "Core/Models/AnimKeyframe.h"
#include "Core/Models/AnimatableParam.h"

#include <QList>

namespace oryn {

/// How one clip property runs over the clip's normalised length.
struct AnimCurve {
    QString id = newUuidString();
    AnimatableParam param = AnimatableParam::scale;
    /// In the order they were added; readers that need time order sort a copy.
    QList<AnimKeyframe> keyframes;
    bool isEnabled = true;

    /// The keyframes by time, ascending; equal times keep their order.
    QList<AnimKeyframe> sortedKeyframes() const;
    /// The value at normalised time `t`: the parameter's default without keyframes;
    /// the last keyframe's value before the first keyframe and from the last one on;
    /// else eased between the neighbours by the earlier one's interpolation.
    double value(double t) const;

    bool operator==(const AnimCurve&) const = default;
};

Json toJson(const AnimCurve& curve);
/// Every key is required; a parameter that names no case fails.
JsonStatus fromJson(const Json& j, AnimCurve& out);

} // namespace oryn
