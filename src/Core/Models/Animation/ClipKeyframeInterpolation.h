/*
 * Names the interpolation kinds of list keyframes and pairs each with its raw text through an
 * EnumTraits specialisation.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The interpolation kinds of a keyframe list's keyframes (no evaluation attached).
enum class ClipKeyframeInterpolation { linear, ease, easeIn, easeOut, hold, bezier };

template <>
struct EnumTraits<ClipKeyframeInterpolation> {
    // The length is spelled out, so a new kind needs an entry and a larger count; more entries
    // than the count do not compile.
    static constexpr std::array<EnumCase<ClipKeyframeInterpolation>, 6> cases{{
        {ClipKeyframeInterpolation::linear, "Linear"},
        {ClipKeyframeInterpolation::ease, "Ease"},
        {ClipKeyframeInterpolation::easeIn, "Ease In"},
        {ClipKeyframeInterpolation::easeOut, "Ease Out"},
        {ClipKeyframeInterpolation::hold, "Hold"},
        {ClipKeyframeInterpolation::bezier, "Bezier"},
    }};
};

} // namespace oryn
