#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kinds of level problems a broadcast-safe check reports; raw values are the labels.
enum class BroadcastIssue { illegalBlacks, illegalWhites, oversaturated, gamutViolation };

template <>
struct EnumTraits<BroadcastIssue> {
    using A = BroadcastIssue;
    static constexpr std::array<EnumCase<A>, 4> cases{{
        {A::illegalBlacks, "Illegal Blacks"},
        {A::illegalWhites, "Clipped Highlights"},
        {A::oversaturated, "Over-Saturated"},
        {A::gamutViolation, "Gamut Violation"},
    }};
};

} // namespace oryn
