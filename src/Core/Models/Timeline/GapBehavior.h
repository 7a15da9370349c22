#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a connected clip does about a gap before it, as the clip connections
/// panel records it; the raw value is the label.
enum class GapBehavior { follow, fixed, stretch };

template <>
struct EnumTraits<GapBehavior> {
    static constexpr std::array<EnumCase<GapBehavior>, 3> cases{{
        {GapBehavior::follow, "Follow"},
        {GapBehavior::fixed, "Fixed"},
        {GapBehavior::stretch, "Stretch"},
    }};
};

} // namespace oryn
