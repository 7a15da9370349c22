#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One volume automation point of a clip's audio settings.
struct VolumeKeyframe {
    enum class KeyframeCurve { linear, smooth, hold };

    QString id;
    qint64 frame = 0;
    /// On the scale of `AudioSettings::volume`.
    double volume = 1.0;
    KeyframeCurve curve = KeyframeCurve::linear;

    bool operator==(const VolumeKeyframe&) const = default;
};

template <>
struct EnumTraits<VolumeKeyframe::KeyframeCurve> {
    static constexpr std::array<EnumCase<VolumeKeyframe::KeyframeCurve>, 3> cases{{
        {VolumeKeyframe::KeyframeCurve::linear, "linear"},
        {VolumeKeyframe::KeyframeCurve::smooth, "smooth"},
        {VolumeKeyframe::KeyframeCurve::hold, "hold"},
    }};
};

size_t qHash(const VolumeKeyframe& keyframe, size_t seed = 0);

Json toJson(const VolumeKeyframe& keyframe);
/// All four keys are required; the curve must match a raw value exactly.
JsonStatus fromJson(const Json& j, VolumeKeyframe& out);

} // namespace oryn
