#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The role one source channel of a multichannel clip plays. "mixed" keeps the
/// clip's own role; the others route that channel's sound to the bus gathering
/// the role of that name ("ambiance" is the ambience role).
enum class ChannelAudioRole { dialogue, music, effects, mixed, ambiance, custom };

template <>
struct EnumTraits<ChannelAudioRole> {
    static constexpr std::array<EnumCase<ChannelAudioRole>, 6> cases{{
        {ChannelAudioRole::dialogue, "dialogue"},
        {ChannelAudioRole::music, "music"},
        {ChannelAudioRole::effects, "effects"},
        {ChannelAudioRole::mixed, "mixed"},
        {ChannelAudioRole::ambiance, "ambiance"},
        {ChannelAudioRole::custom, "custom"},
    }};
};

} // namespace oryn
