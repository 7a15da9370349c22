#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Where a production run as a whole stands; raw values are the case names.
enum class ProductionState { planning, inProgress, paused, reviewing, complete, failed };

template <>
struct EnumTraits<ProductionState> {
    using S = ProductionState;
    static constexpr std::array<EnumCase<S>, 6> cases{{
        {S::planning, "planning"},
        {S::inProgress, "inProgress"},
        {S::paused, "paused"},
        {S::reviewing, "reviewing"},
        {S::complete, "complete"},
        {S::failed, "failed"},
    }};
};

} // namespace oryn
