#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The colour space chosen for a hand-off. It is recorded in the configuration
/// only; the written document does not depend on it.
enum class HandoffColorSpace { rec709, rec2020, sRGB, hdrHLG, hdrPQ };

template <>
struct EnumTraits<HandoffColorSpace> {
    static constexpr std::array<EnumCase<HandoffColorSpace>, 5> cases{{
        {HandoffColorSpace::rec709, "Rec. 709"},
        {HandoffColorSpace::rec2020, "Rec. 2020"},
        {HandoffColorSpace::sRGB, "sRGB"},
        {HandoffColorSpace::hdrHLG, "HDR HLG"},
        {HandoffColorSpace::hdrPQ, "HDR PQ"},
    }};
};

} // namespace oryn
