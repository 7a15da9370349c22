#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a palette extraction chooses the frames it samples; raw values are the menu labels.
enum class PaletteSampleMode { keyframes, everySecond, firstFrame, allFrames };

template <>
struct EnumTraits<PaletteSampleMode> {
    using A = PaletteSampleMode;
    static constexpr std::array<EnumCase<A>, 4> cases{{
        {A::keyframes, "Keyframes"},
        {A::everySecond, "Every Second"},
        {A::firstFrame, "First Frame"},
        {A::allFrames, "All Frames (slow)"},
    }};
};

} // namespace oryn
