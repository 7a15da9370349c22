/*
 * Pairs each playback choice with its label through `EnumTraits`; a new choice needs its own row
 * and a larger array size.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which media a proxy workflow plays.
enum class ProxyQuality { original, proxy, optimized };

template <>
struct EnumTraits<ProxyQuality> {
    static constexpr std::array<EnumCase<ProxyQuality>, 3> cases{{
        {ProxyQuality::original, "Original"},
        {ProxyQuality::proxy, "Proxy (360p)"},
        {ProxyQuality::optimized, "Optimized (720p)"},
    }};
};

} // namespace oryn
