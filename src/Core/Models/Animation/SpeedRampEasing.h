#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a speed-ramp segment eases into its speed. Stored by the case name.
enum class SpeedRampEasing { linear, easeIn, easeOut, easeInOut };

template <>
struct EnumTraits<SpeedRampEasing> {
    static constexpr std::array<EnumCase<SpeedRampEasing>, 4> cases{{
        {SpeedRampEasing::linear, "linear"},
        {SpeedRampEasing::easeIn, "easeIn"},
        {SpeedRampEasing::easeOut, "easeOut"},
        {SpeedRampEasing::easeInOut, "easeInOut"},
    }};
};

} // namespace oryn
