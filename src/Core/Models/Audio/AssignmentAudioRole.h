#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The audio role a clip is assigned to (kept in the clip's subrole as the raw value).
enum class AssignmentAudioRole { dialogue, music, effects, narration, ambience, mixed };

template <>
struct EnumTraits<AssignmentAudioRole> {
    static constexpr std::array<EnumCase<AssignmentAudioRole>, 6> cases{{
        {AssignmentAudioRole::dialogue, "Dialogue"},
        {AssignmentAudioRole::music, "Music"},
        {AssignmentAudioRole::effects, "Effects"},
        {AssignmentAudioRole::narration, "Narration"},
        {AssignmentAudioRole::ambience, "Ambience"},
        {AssignmentAudioRole::mixed, "Mixed"},
    }};
};

} // namespace oryn
