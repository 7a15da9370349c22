#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// What a plan card is about. The raw value is also the text of its kind badge.
enum class PlanCardKind { scene, hook, caption, voice, music, broll, structure };

template <>
struct EnumTraits<PlanCardKind> {
    static constexpr std::array<EnumCase<PlanCardKind>, 7> cases{{
        {PlanCardKind::scene, "Scene"},
        {PlanCardKind::hook, "Hook"},
        {PlanCardKind::caption, "Caption"},
        {PlanCardKind::voice, "Voice"},
        {PlanCardKind::music, "Music"},
        {PlanCardKind::broll, "B-Roll"},
        {PlanCardKind::structure, "Structure"},
    }};
};

} // namespace oryn
