#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The looks of the AI colorize tool; the raw value is also the text shown.
enum class ColorizationStyle { neutral, warm, cinematic, vibrant, period1920s, period1940s, period1950s, period1970s };

template <>
struct EnumTraits<ColorizationStyle> {
    static constexpr std::array<EnumCase<ColorizationStyle>, 8> cases{{
        {ColorizationStyle::neutral, "Natural/Neutral"},
        {ColorizationStyle::warm, "Warm Golden Hour"},
        {ColorizationStyle::cinematic, "Cinematic Cool"},
        {ColorizationStyle::vibrant, "Vivid/Saturated"},
        {ColorizationStyle::period1920s, "1920s Silent Era"},
        {ColorizationStyle::period1940s, "1940s Wartime"},
        {ColorizationStyle::period1950s, "1950s Kodachrome"},
        {ColorizationStyle::period1970s, "1970s Film"},
    }};
};

} // namespace oryn
