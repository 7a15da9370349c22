#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a rough-cut variant picks its clips.
enum class RoughCutStrategy { tightSocial, documentary, narrative, highlight, fullForm };

template <>
struct EnumTraits<RoughCutStrategy> {
    static constexpr std::array<EnumCase<RoughCutStrategy>, 5> cases{{
        {RoughCutStrategy::tightSocial, "tightSocial"},
        {RoughCutStrategy::documentary, "documentary"},
        {RoughCutStrategy::narrative, "narrative"},
        {RoughCutStrategy::highlight, "highlight"},
        {RoughCutStrategy::fullForm, "fullForm"},
    }};
};

} // namespace oryn
