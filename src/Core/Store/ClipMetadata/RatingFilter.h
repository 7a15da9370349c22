#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which ratings the clip rating browser lists; the raw value is the chip's label.
/// "5 Stars" and "4+ Stars" both keep the favourites (ratings have three states).
enum class RatingFilter { all, favorites, fourStar, rejected, unrated };

template <>
struct EnumTraits<RatingFilter> {
    static constexpr std::array<EnumCase<RatingFilter>, 5> cases{{
        {RatingFilter::all, "All"},
        {RatingFilter::favorites, "5 Stars"},
        {RatingFilter::fourStar, "4+ Stars"},
        {RatingFilter::rejected, "Rejected"},
        {RatingFilter::unrated, "Unrated"},
    }};
};

} // namespace oryn
