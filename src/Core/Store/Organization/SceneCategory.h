#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of a scene card, in the order the scene organizer lists them.
enum class SceneCategory { action, dialogue, establishing, transition, montage, broll, vfx };

template <>
struct EnumTraits<SceneCategory> {
    static constexpr std::array<EnumCase<SceneCategory>, 7> cases{{
        {SceneCategory::action, "action"},
        {SceneCategory::dialogue, "dialogue"},
        {SceneCategory::establishing, "establishing"},
        {SceneCategory::transition, "transition"},
        {SceneCategory::montage, "montage"},
        {SceneCategory::broll, "broll"},
        {SceneCategory::vfx, "vfx"},
    }};
};

} // namespace oryn
