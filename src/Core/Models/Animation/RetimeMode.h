#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The kind of retime the speed ramp panel configures; the raw value is its label.
enum class RetimeMode { variableSpeed, constant, reverse, hold, instantReplay };

template <>
struct EnumTraits<RetimeMode> {
    static constexpr std::array<EnumCase<RetimeMode>, 5> cases{{
        {RetimeMode::variableSpeed, "Variable Speed"},
        {RetimeMode::constant, "Constant Speed"},
        {RetimeMode::reverse, "Reverse"},
        {RetimeMode::hold, "Hold Frame"},
        {RetimeMode::instantReplay, "Instant Replay"},
    }};
};

} // namespace oryn
