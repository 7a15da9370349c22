#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The application's resource mode, stored by its raw value (the case name).
enum class AppPerformanceMode {
    economy,
    balanced,
    highPerformance,
};

template <>
struct EnumTraits<AppPerformanceMode> {
    static constexpr std::array<EnumCase<AppPerformanceMode>, 3> cases{{
        {AppPerformanceMode::economy, "economy"},
        {AppPerformanceMode::balanced, "balanced"},
        {AppPerformanceMode::highPerformance, "highPerformance"},
    }};
};

} // namespace oryn
