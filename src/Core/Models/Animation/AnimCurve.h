#pragma once

#include "Core/Models/Animation/AnimKeyframe.h"
#include "Core/Models/Animation/AnimatableParam.h"
#include "Core/Models/CodableValue.h"

#include <QList>

#include <optional>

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
    /// the first keyframe's value before it and the last one's from the last on;
    /// else eased between the neighbours by the earlier one's interpolation.
    double value(double t) const;

    bool operator==(const AnimCurve&) const = default;
};

Json toJson(const AnimCurve& curve);
/// Every key is required; a parameter that names no case fails.
JsonStatus fromJson(const Json& j, AnimCurve& out);

/// The form a clip's "video_animation" effect keeps one curve in:
/// {param, enabled, keyframes: [{id, t, v, interp}]}.
CodableValue storedForm(const AnimCurve& curve);
/// A curve from that form: none when the parameter is unknown or the keyframes are
/// not a list; keyframes whose time or value is not a finite number are left out,
/// an unknown interpolation reads as linear and a missing id gets a new one.
std::optional<AnimCurve> curveFromStoredForm(const CodableValue& value);

} // namespace oryn
