#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How removed regions would be filled; the raw value is also the text shown.
enum class InpaintingMethod { flow, patch, diffusion };

template <>
struct EnumTraits<InpaintingMethod> {
    static constexpr std::array<EnumCase<InpaintingMethod>, 3> cases{{
        {InpaintingMethod::flow, "Optical Flow (Fast)"},
        {InpaintingMethod::patch, "Patch-Based"},
        {InpaintingMethod::diffusion, "AI Diffusion (Best)"},
    }};
};

} // namespace oryn
