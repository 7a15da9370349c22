#pragma once

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How AI edits are offered; carried as the mode of an AI planning request. A
/// case's identifier and JSON form are its string value (read through the codec's
/// enumeration support, by exact match).
enum class AIModePreference { suggestive, promptOnAdd, aiFirst };

template <>
struct EnumTraits<AIModePreference> {
    static constexpr std::array<EnumCase<AIModePreference>, 3> cases{{
        {AIModePreference::suggestive, "suggestive"},
        {AIModePreference::promptOnAdd, "promptOnAdd"},
        {AIModePreference::aiFirst, "aiFirst"},
    }};
};

} // namespace oryn
