#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// What fills the target frame around a letterboxed picture.
enum class PaddingStyle { black, blur, color, mirror };

template <>
struct EnumTraits<PaddingStyle> {
    static constexpr std::array<EnumCase<PaddingStyle>, 4> cases{{
        {PaddingStyle::black, "Black Bars"},
        {PaddingStyle::blur, "Blurred BG"},
        {PaddingStyle::color, "Solid Color"},
        {PaddingStyle::mirror, "Mirrored Edges"},
    }};
};

} // namespace oryn
