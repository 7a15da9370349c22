#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of blur an AI portrait blur asks for. Stored by the case name.
enum class BlurType { gaussian, bokeh, motion };

template <>
struct EnumTraits<BlurType> {
    static constexpr std::array<EnumCase<BlurType>, 3> cases{{
        {BlurType::gaussian, "gaussian"},
        {BlurType::bokeh, "bokeh"},
        {BlurType::motion, "motion"}, // the blur, not an effect type
    }};
};

} // namespace oryn
