#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a stabilised picture's edges are treated, in the panel's order; the raw
/// values are its labels.
enum class CropMode { stabilizeAndCrop, stabilizeOnly, edgePad };

template <>
struct EnumTraits<CropMode> {
    using M = CropMode;
    static constexpr std::array<EnumCase<M>, 3> cases{{
        {M::stabilizeAndCrop, "Stabilize & Crop"},
        {M::stabilizeOnly, "Stabilize Only (may show edges)"},
        {M::edgePad, "Edge Pad"},
    }};
};

} // namespace oryn
