#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// How the peak limiter measures and holds its ceiling.
enum class LimiterMode { truePeak, sample, clip, brickwall };

template <>
struct EnumTraits<LimiterMode> {
    static constexpr std::array<EnumCase<LimiterMode>, 4> cases{{
        {LimiterMode::truePeak, "truePeak"},
        {LimiterMode::sample, "sample"},
        {LimiterMode::clip, "clip"},
        {LimiterMode::brickwall, "brickwall"},
    }};
};

/// The text the mode picker shows.
QString displayText(LimiterMode mode);

} // namespace oryn
