#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// A creator's pricing tier; stored by its label ("Tier 1" to "Tier 4").
enum class CreatorTier { t1, t2, t3, t4 };

template <>
struct EnumTraits<CreatorTier> {
    static constexpr std::array<EnumCase<CreatorTier>, 4> cases{{
        {CreatorTier::t1, "Tier 1"},
        {CreatorTier::t2, "Tier 2"},
        {CreatorTier::t3, "Tier 3"},
        {CreatorTier::t4, "Tier 4"},
    }};
};

} // namespace oryn
