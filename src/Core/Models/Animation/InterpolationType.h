#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// How the segment that starts at an animation keyframe runs to the next one.
enum class InterpolationType { linear, ease, easeIn, easeOut, hold, custom };

template <>
struct EnumTraits<InterpolationType> {
    static constexpr std::array<EnumCase<InterpolationType>, 6> cases{{
        {InterpolationType::linear, "Linear"},
        {InterpolationType::ease, "Ease"},
        {InterpolationType::easeIn, "Ease In"},
        {InterpolationType::easeOut, "Ease Out"},
        {InterpolationType::hold, "Hold"},
        {InterpolationType::custom, "Custom Bezier"},
    }};
};

/// The eased fraction of a segment at its linear fraction `g` (0 … 1). A custom
/// curve stores no control points and runs linearly; a hold stays at 0.
constexpr double easedFraction(InterpolationType type, double g)
{
    switch (type) {
    case InterpolationType::linear:
    case InterpolationType::custom: return g;
    case InterpolationType::ease: return g * g * (3 - 2 * g);
    case InterpolationType::easeIn: return g * g;
    case InterpolationType::easeOut: return 1 - (1 - g) * (1 - g);
    case InterpolationType::hold: return 0;
    }
    return g;
}

} // namespace oryn
