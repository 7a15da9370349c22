#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which edge of a clip a trim moves.
enum class TimelineTrimEdge { start, end };

template <>
struct EnumTraits<TimelineTrimEdge> {
    static constexpr std::array<EnumCase<TimelineTrimEdge>, 2> cases{{
        {TimelineTrimEdge::start, "start"},
        {TimelineTrimEdge::end, "end"},
    }};
};

} // namespace oryn
