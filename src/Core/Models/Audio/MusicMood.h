#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The music library's moods; `any` switches the mood filter off.
enum class MusicMood { any, happy, sad, tense, epic, calm, energetic };

template <>
struct EnumTraits<MusicMood> {
    using M = MusicMood;
    static constexpr std::array<EnumCase<M>, 7> cases{{
        {M::any, "Any"},
        {M::happy, "Happy"},
        {M::sad, "Sad"},
        {M::tense, "Tense"},
        {M::epic, "Epic"},
        {M::calm, "Calm"},
        {M::energetic, "Energetic"},
    }};
};

} // namespace oryn
