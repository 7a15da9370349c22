#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The rating of a media asset or of a frame range of it.
enum class AssetRangeRating { favorite, rejected, unrated };

template <>
struct EnumTraits<AssetRangeRating> {
    static constexpr std::array<EnumCase<AssetRangeRating>, 3> cases{{
        {AssetRangeRating::favorite, "favorite"},
        {AssetRangeRating::rejected, "rejected"},
        {AssetRangeRating::unrated, "unrated"},
    }};
};

} // namespace oryn
