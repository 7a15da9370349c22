#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kinds of review watermark; the raw values are the labels.
enum class WatermarkType { text, timecode, diagonal, logo };

template <>
struct EnumTraits<WatermarkType> {
    using M = WatermarkType;
    static constexpr std::array<EnumCase<M>, 4> cases{{
        {M::text, "Text"},
        {M::timecode, "Timecode"},
        {M::diagonal, "Diagonal"},
        {M::logo, "Logo"},
    }};
};

} // namespace oryn
