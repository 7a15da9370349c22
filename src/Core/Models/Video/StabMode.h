#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of stabilisation, in the panel's order; the raw values are its labels.
enum class StabMode { smooth, locked, cinematic, handheld };

template <>
struct EnumTraits<StabMode> {
    using M = StabMode;
    static constexpr std::array<EnumCase<M>, 4> cases{{
        {M::smooth, "Smooth"},
        {M::locked, "Locked"},
        {M::cinematic, "Cinematic"},
        {M::handheld, "Handheld"},
    }};
};

} // namespace oryn
