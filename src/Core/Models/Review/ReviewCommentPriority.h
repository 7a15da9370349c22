#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// How urgent a review comment is; shown as a colour only, never used for order.
enum class ReviewCommentPriority { low, normal, high, critical };

template <>
struct EnumTraits<ReviewCommentPriority> {
    static constexpr std::array<EnumCase<ReviewCommentPriority>, 4> cases{{
        {ReviewCommentPriority::low, "Low"},
        {ReviewCommentPriority::normal, "Normal"},
        {ReviewCommentPriority::high, "High"},
        {ReviewCommentPriority::critical, "Critical"},
    }};
};

} // namespace oryn
