#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How much a video audit finding matters.
enum class AuditSeverity { info, warning, error };

template <>
struct EnumTraits<AuditSeverity> {
    using A = AuditSeverity;
    static constexpr std::array<EnumCase<A>, 3> cases{{
        {A::info, "Info"},
        {A::warning, "Warning"},
        {A::error, "Error"},
    }};
};

} // namespace oryn
