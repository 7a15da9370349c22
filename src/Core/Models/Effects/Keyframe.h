#pragma once

#include "Core/Models/CodableValue.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// How an effect parameter moves from one keyframe to the next. The automation
/// keyframes of the audio mixer use the same modes.
enum class KeyframeInterpolation { linear, ease, hold };

template <>
struct EnumTraits<KeyframeInterpolation> {
    static constexpr std::array<EnumCase<KeyframeInterpolation>, 3> cases{{
        {KeyframeInterpolation::linear, "linear"},
        {KeyframeInterpolation::ease, "ease"},
        {KeyframeInterpolation::hold, "hold"},
    }};
};

/// One keyframe of one effect parameter. `frame` counts from the start of the
/// owning clip on the timeline.
struct Keyframe {
    QString id;
    QString parameter;
    qint64 frame = 0;
    CodableValue value;
    KeyframeInterpolation interpolation = KeyframeInterpolation::linear;

    bool operator==(const Keyframe&) const = default;
};

size_t qHash(const Keyframe& keyframe, size_t seed = 0);

Json toJson(const Keyframe& keyframe);
/// All five keys are required.
JsonStatus fromJson(const Json& j, Keyframe& out);

} // namespace oryn
