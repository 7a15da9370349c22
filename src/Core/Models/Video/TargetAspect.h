#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The frame shapes a clip can be reframed to, in the order the reframe panel
/// offers them; the raw values are also the texts shown.
enum class TargetAspect { vertical916, square11, portrait45, wide169, custom };

template <>
struct EnumTraits<TargetAspect> {
    using A = TargetAspect;
    static constexpr std::array<EnumCase<A>, 5> cases{{
        {A::vertical916, "9:16 Vertical"},
        {A::square11, "1:1 Square"},
        {A::portrait45, "4:5 Portrait"},
        {A::wide169, "16:9 (No crop)"},
        {A::custom, "Custom"},
    }};
};

} // namespace oryn
