#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

#include <array>

namespace oryn {

/// The easing label of a motion path keyframe (a label only: nothing is eased by it).
enum class EasingType { linear, easeIn, easeOut, easeBoth, bezier };

template <>
struct EnumTraits<EasingType> {
    static constexpr std::array<EnumCase<EasingType>, 5> cases{{
        {EasingType::linear, "Linear"},
        {EasingType::easeIn, "Ease In"},
        {EasingType::easeOut, "Ease Out"},
        {EasingType::easeBoth, "Ease Both"},
        {EasingType::bezier, "B\u00e9zier"},
    }};
};

/// One keyframe of the motion path panel: a time as a fraction, a position from
/// −1 to 1 on each axis (y grows upwards), a scale, a rotation in degrees and
/// its easing label.
struct MotionKeyframe {
    QString id = newUuidString();
    double timePercent = 0.5;
    double x = 0;
    double y = 0;
    double scale = 1.0;
    double rotation = 0;
    EasingType easing = EasingType::easeBoth;
};

} // namespace oryn
