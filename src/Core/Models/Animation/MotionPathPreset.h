#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The preset paths of the custom motion panel, in the order of its chips.
enum class MotionPathPreset { linear, arc, figure8, spiral, bounce, orbit, drift, custom };

template <>
struct EnumTraits<MotionPathPreset> {
    static constexpr std::array<EnumCase<MotionPathPreset>, 8> cases{{
        {MotionPathPreset::linear, "Linear L\u2192R"},
        {MotionPathPreset::arc, "Arc (Up)"},
        {MotionPathPreset::figure8, "Figure 8"},
        {MotionPathPreset::spiral, "Spiral In"},
        {MotionPathPreset::bounce, "Bounce"},
        {MotionPathPreset::orbit, "Orbit"},
        {MotionPathPreset::drift, "Subtle Drift"},
        {MotionPathPreset::custom, "Custom (Draw)"},
    }};
};

} // namespace oryn
