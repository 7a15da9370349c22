#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Where the duration finalizer's duration comes from; the raw value is the label.
enum class DurationMode { aiRecommended, userSet };

template <>
struct EnumTraits<DurationMode> {
    static constexpr std::array<EnumCase<DurationMode>, 2> cases{{
        {DurationMode::aiRecommended, "ORYN Recommended"},
        {DurationMode::userSet, "Custom"},
    }};
};

} // namespace oryn
