#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a reframe follows: `face` and `auto` look for faces, `body` for people.
enum class ReframeSubjectType { face, body, automatic };

template <>
struct EnumTraits<ReframeSubjectType> {
    static constexpr std::array<EnumCase<ReframeSubjectType>, 3> cases{{
        {ReframeSubjectType::face, "face"},
        {ReframeSubjectType::body, "body"},
        {ReframeSubjectType::automatic, "auto"},
    }};
};

} // namespace oryn
