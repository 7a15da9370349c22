#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// A clip property the keyframe animator animates, in each property's own unit
/// (pixels, percent, degrees).
enum class AnimatableParam { positionX, positionY, scale, rotation, opacity, cropLeft, cropRight, cropTop, cropBottom };

template <>
struct EnumTraits<AnimatableParam> {
    static constexpr std::array<EnumCase<AnimatableParam>, 9> cases{{
        {AnimatableParam::positionX, "Position X"},
        {AnimatableParam::positionY, "Position Y"},
        {AnimatableParam::scale, "Scale"},
        {AnimatableParam::rotation, "Rotation"},
        {AnimatableParam::opacity, "Opacity"},
        {AnimatableParam::cropLeft, "Crop Left"},
        {AnimatableParam::cropRight, "Crop Right"},
        {AnimatableParam::cropTop, "Crop Top"},
        {AnimatableParam::cropBottom, "Crop Bottom"},
    }};
};

/// The value of a curve without keyframes: 100 for scale and opacity, else 0.
constexpr double defaultValue(AnimatableParam p)
{
    return p == AnimatableParam::scale || p == AnimatableParam::opacity ? 100.0 : 0.0;
}

/// The span a curve editor maps onto its height (values are never held to it).
struct AnimatableRange {
    double low = 0;
    double high = 100;
};

constexpr AnimatableRange valueRange(AnimatableParam p)
{
    switch (p) {
    case AnimatableParam::positionX:
    case AnimatableParam::positionY: return {-1000, 1000};
    case AnimatableParam::scale: return {0, 500};
    case AnimatableParam::rotation: return {-360, 360};
    default: return {0, 100};
    }
}

/// The unit written after a value: "px", "%" or "°".
constexpr const char* unitSuffix(AnimatableParam p)
{
    switch (p) {
    case AnimatableParam::positionX:
    case AnimatableParam::positionY: return "px";
    case AnimatableParam::rotation: return "\u00b0";
    default: return "%";
    }
}

} // namespace oryn
