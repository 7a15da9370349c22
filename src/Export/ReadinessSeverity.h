#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How much a failed readiness check weighs.
enum class ReadinessSeverity { error, warning, info };

template <>
struct EnumTraits<ReadinessSeverity> {
    static constexpr std::array<EnumCase<ReadinessSeverity>, 3> cases{{
        {ReadinessSeverity::error, "Error"},
        {ReadinessSeverity::warning, "Warning"},
        {ReadinessSeverity::info, "Info"},
    }};
};

} // namespace oryn
