#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The pace a timeline's average clip length suggests; the raw value is its label.
enum class PacingTarget { snappy, moderate, deliberate, slow };

template <>
struct EnumTraits<PacingTarget> {
    static constexpr std::array<EnumCase<PacingTarget>, 4> cases{{
        {PacingTarget::snappy, "Snappy (avg < 2s)"},
        {PacingTarget::moderate, "Moderate (2\u20134s)"},
        {PacingTarget::deliberate, "Deliberate (4\u20138s)"},
        {PacingTarget::slow, "Slow (> 8s)"},
    }};
};

} // namespace oryn
