#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which clips beat sync is meant for; the raw texts are the segments' labels.
enum class BeatSyncTarget { allClips, selectedClips, brollOnly, transitionsOnly };

template <>
struct EnumTraits<BeatSyncTarget> {
    static constexpr std::array<EnumCase<BeatSyncTarget>, 4> cases{{
        {BeatSyncTarget::allClips, "All Clips"},
        {BeatSyncTarget::selectedClips, "Selected Clips"},
        {BeatSyncTarget::brollOnly, "B-Roll Only"},
        {BeatSyncTarget::transitionsOnly, "Transitions Only"},
    }};
};

} // namespace oryn
