#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a secondary correction's shape mask is combined.
enum class ShapeMaskBlend { add, subtract, intersect };

template <>
struct EnumTraits<ShapeMaskBlend> {
    static constexpr std::array<EnumCase<ShapeMaskBlend>, 3> cases{{
        {ShapeMaskBlend::add, "Add"},
        {ShapeMaskBlend::subtract, "Subtract"},
        {ShapeMaskBlend::intersect, "Intersect"},
    }};
};

} // namespace oryn
