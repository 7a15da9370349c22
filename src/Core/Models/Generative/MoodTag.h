/*
 * Names the moods an audio request can carry and gives each its label.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

enum class MoodTag { epic, calm, energetic, emotional, mysterious, playful, corporate, cinematic };

template <>
struct EnumTraits<MoodTag> {
    // The size must match the rows: a ninth mood needs an enumerator, a row and a 9 here.
    static constexpr std::array<EnumCase<MoodTag>, 8> cases{{
        {MoodTag::epic, "Epic"},
        {MoodTag::calm, "Calm"},
        {MoodTag::energetic, "Energetic"},
        {MoodTag::emotional, "Emotional"},
        {MoodTag::mysterious, "Mysterious"},
        {MoodTag::playful, "Playful"},
        {MoodTag::corporate, "Corporate"},
        {MoodTag::cinematic, "Cinematic"},
    }};
};

} // namespace oryn
