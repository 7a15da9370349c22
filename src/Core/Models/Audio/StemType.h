#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The stems a mixdown writes. Each gathers clips by role: dialogue; music; SFX
/// (the effects role); ambience; voiceover (the narration role); room tone (a
/// custom role named "Room Tone"); the full mix gathers everything.
enum class StemType { dialogue, music, sfx, ambience, fullMix, voiceover, room };

template <>
struct EnumTraits<StemType> {
    static constexpr std::array<EnumCase<StemType>, 7> cases{{
        {StemType::dialogue, "Dialogue"},
        {StemType::music, "Music"},
        {StemType::sfx, "SFX"},
        {StemType::ambience, "Ambience"},
        {StemType::fullMix, "Full Mix"},
        {StemType::voiceover, "Voiceover"},
        {StemType::room, "Room Tone"},
    }};
};

} // namespace oryn
