#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What an AI gap fill puts into the storyline's gaps. Stored by the case name.
enum class AIIntentGapFillMode { black, freezeFrame, slug, customColor };

template <>
struct EnumTraits<AIIntentGapFillMode> {
    static constexpr std::array<EnumCase<AIIntentGapFillMode>, 4> cases{{
        {AIIntentGapFillMode::black, "black"},
        {AIIntentGapFillMode::freezeFrame, "freezeFrame"},
        {AIIntentGapFillMode::slug, "slug"},
        {AIIntentGapFillMode::customColor, "customColor"},
    }};
};

} // namespace oryn
