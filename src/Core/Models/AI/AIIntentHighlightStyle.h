#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The feel an AI highlight reel is cut for. Stored by the case name.
enum class AIIntentHighlightStyle { energetic, cinematic, balanced };

template <>
struct EnumTraits<AIIntentHighlightStyle> {
    static constexpr std::array<EnumCase<AIIntentHighlightStyle>, 3> cases{{
        {AIIntentHighlightStyle::energetic, "energetic"},
        {AIIntentHighlightStyle::cinematic, "cinematic"},
        {AIIntentHighlightStyle::balanced, "balanced"},
    }};
};

} // namespace oryn
