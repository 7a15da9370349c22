#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The clip rating browser's order; the raw value is the picker's label.
enum class ClipRatingSortMode { name, rating, duration, dateAdded };

template <>
struct EnumTraits<ClipRatingSortMode> {
    static constexpr std::array<EnumCase<ClipRatingSortMode>, 4> cases{{
        {ClipRatingSortMode::name, "Name"},
        {ClipRatingSortMode::rating, "Rating"},
        {ClipRatingSortMode::duration, "Duration"},
        {ClipRatingSortMode::dateAdded, "Added"},
    }};
};

} // namespace oryn
