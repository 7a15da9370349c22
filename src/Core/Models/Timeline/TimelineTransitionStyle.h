#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The reduced choice of transition that the timeline exporter takes for each
/// clip. A case's identifier is its string value; it has no JSON form of its own.
enum class TimelineTransitionStyle { none, crossfadeShort, crossfadeMedium };

template <>
struct EnumTraits<TimelineTransitionStyle> {
    static constexpr std::array<EnumCase<TimelineTransitionStyle>, 3> cases{{
        {TimelineTransitionStyle::none, "none"},
        {TimelineTransitionStyle::crossfadeShort, "crossfadeShort"},
        {TimelineTransitionStyle::crossfadeMedium, "crossfadeMedium"},
    }};
};

} // namespace oryn
