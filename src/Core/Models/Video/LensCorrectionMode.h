#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The lens flare panel's correction mode (nothing to do with `LensCorrectionSettings`).
enum class LensCorrectionMode { remove, enhance, neutral };

template <>
struct EnumTraits<LensCorrectionMode> {
    using M = LensCorrectionMode;
    static constexpr std::array<EnumCase<M>, 3> cases{{
        {M::remove, "Remove"},
        {M::enhance, "Enhance"},
        {M::neutral, "Neutral"},
    }};
};

} // namespace oryn
