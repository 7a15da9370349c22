#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What the gap filler puts into a gap; the raw texts name the fill clips.
enum class GapFillToolMode { blackSlug, freezeFrame, silence, copyNeighbor };

template <>
struct EnumTraits<GapFillToolMode> {
    static constexpr std::array<EnumCase<GapFillToolMode>, 4> cases{{
        {GapFillToolMode::blackSlug, "Black Slug"},
        {GapFillToolMode::freezeFrame, "Freeze Frame"},
        {GapFillToolMode::silence, "Silence"},
        {GapFillToolMode::copyNeighbor, "Copy Neighbor"},
    }};
};

} // namespace oryn
