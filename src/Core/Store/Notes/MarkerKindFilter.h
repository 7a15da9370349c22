#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind filter of the markers list; the raw value is the button's label.
enum class MarkerKindFilter { all, standard, chapter, todo };

template <>
struct EnumTraits<MarkerKindFilter> {
    static constexpr std::array<EnumCase<MarkerKindFilter>, 4> cases{{
        {MarkerKindFilter::all, "All"},
        {MarkerKindFilter::standard, "Markers"},
        {MarkerKindFilter::chapter, "Chapters"},
        {MarkerKindFilter::todo, "To-Do"},
    }};
};

} // namespace oryn
