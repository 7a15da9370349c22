#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where the review watermark's block of lines sits; the raw values are the labels.
enum class WatermarkPosition { topLeft, topRight, center, bottomLeft, bottomRight };

template <>
struct EnumTraits<WatermarkPosition> {
    using M = WatermarkPosition;
    static constexpr std::array<EnumCase<M>, 5> cases{{
        {M::topLeft, "Top Left"},
        {M::topRight, "Top Right"},
        {M::center, "Center"},
        {M::bottomLeft, "Bottom Left"},
        {M::bottomRight, "Bottom Right"},
    }};
};

} // namespace oryn
