#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a clip tag describes; the raw value is also the name shown.
enum class ClipTagCategory { person, scene, action, emotion, object, audio, technical, custom };

template <>
struct EnumTraits<ClipTagCategory> {
    static constexpr std::array<EnumCase<ClipTagCategory>, 8> cases{{
        {ClipTagCategory::person, "Person"},
        {ClipTagCategory::scene, "Scene"},
        {ClipTagCategory::action, "Action"},
        {ClipTagCategory::emotion, "Emotion"},
        {ClipTagCategory::object, "Object"},
        {ClipTagCategory::audio, "Audio"},
        {ClipTagCategory::technical, "Technical"},
        {ClipTagCategory::custom, "Custom"},
    }};
};

} // namespace oryn
