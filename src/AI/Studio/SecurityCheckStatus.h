#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The outcome of one security check, and the verdict of a report.
enum class SecurityCheckStatus { pass, warning, fail, unknown };

template <>
struct EnumTraits<SecurityCheckStatus> {
    static constexpr std::array<EnumCase<SecurityCheckStatus>, 4> cases{{
        {SecurityCheckStatus::pass, "Pass"},
        {SecurityCheckStatus::warning, "Warning"},
        {SecurityCheckStatus::fail, "Fail"},
        {SecurityCheckStatus::unknown, "Unknown"},
    }};
};

} // namespace oryn
