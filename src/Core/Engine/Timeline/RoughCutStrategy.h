#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a rough-cut variant picks its clips. The raw value is also its label; a
/// variant is named after its first word.
enum class RoughCutStrategy { tightSocial, documentary, narrative, highlight, fullForm };

template <>
struct EnumTraits<RoughCutStrategy> {
    static constexpr std::array<EnumCase<RoughCutStrategy>, 5> cases{{
        {RoughCutStrategy::tightSocial, "Tight — Social (< 60s)"},
        {RoughCutStrategy::documentary, "Documentary (2–5 min)"},
        {RoughCutStrategy::narrative, "Narrative"},
        {RoughCutStrategy::highlight, "Highlight Reel"},
        {RoughCutStrategy::fullForm, "Full Form"},
    }};
};

} // namespace oryn
