#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// How often an AI-directed run stops for the user: never, after every stage, or
/// never over the stages the user picked; raw values are the case names.
enum class InterventionMode { fullAuto, stageByStage, selective };

template <>
struct EnumTraits<InterventionMode> {
    using M = InterventionMode;
    static constexpr std::array<EnumCase<M>, 3> cases{{
        {M::fullAuto, "fullAuto"},
        {M::stageByStage, "stageByStage"},
        {M::selective, "selective"},
    }};
};

} // namespace oryn
