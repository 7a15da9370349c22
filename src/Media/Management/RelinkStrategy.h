#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How the reconnect panel searches; the raw value is the picker's label.
enum class RelinkStrategy { exactPath, filename, checksum, manual };

template <>
struct EnumTraits<RelinkStrategy> {
    static constexpr std::array<EnumCase<RelinkStrategy>, 4> cases{{
        {RelinkStrategy::exactPath, "Exact Path Match"},
        {RelinkStrategy::filename, "Filename Match"},
        {RelinkStrategy::checksum, "Checksum (Slow)"},
        {RelinkStrategy::manual, "Manual Browse"},
    }};
};

} // namespace oryn
