#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which stages of the video denoiser run and how strongly, in the panel's menu
/// order; the raw values are also the labels shown.
enum class DenoiseMode { light, balanced, aggressive, temporal, spatial };

template <>
struct EnumTraits<DenoiseMode> {
    using M = DenoiseMode;
    static constexpr std::array<EnumCase<M>, 5> cases{{
        {M::light, "Light"},
        {M::balanced, "Balanced"},
        {M::aggressive, "Aggressive"},
        {M::temporal, "Temporal Only"},
        {M::spatial, "Spatial Only"},
    }};
};

} // namespace oryn
