#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Which comments the collaboration list shows; the raw values are the button labels.
enum class ReviewCommentFilterMode { all, open, resolved };

template <>
struct EnumTraits<ReviewCommentFilterMode> {
    static constexpr std::array<EnumCase<ReviewCommentFilterMode>, 3> cases{{
        {ReviewCommentFilterMode::all, "All"},
        {ReviewCommentFilterMode::open, "Open"},
        {ReviewCommentFilterMode::resolved, "Resolved"},
    }};
};

} // namespace oryn
