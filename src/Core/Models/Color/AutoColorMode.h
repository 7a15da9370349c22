#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The looks an auto colour analysis moves a frame toward. The raw values are the
/// labels the panel shows.
enum class AutoColorMode { natural, vibrant, filmic, neutral, match };

template <>
struct EnumTraits<AutoColorMode> {
    static constexpr std::array<EnumCase<AutoColorMode>, 5> cases{{
        {AutoColorMode::natural, "Natural"},
        {AutoColorMode::vibrant, "Vibrant"},
        {AutoColorMode::filmic, "Filmic"},
        {AutoColorMode::neutral, "Neutral (Tech)"},
        {AutoColorMode::match, "Match Reference"},
    }};
};

/// What a look aims for: mean Rec. 709 luma and mean saturation (0…1) and a white
/// point in kelvin. The only thing in which the looks differ.
struct AutoColorTargets {
    double luma = 0.5;
    double saturation = 0.55;
    double kelvin = 6500;
};

constexpr AutoColorTargets autoColorTargets(AutoColorMode mode)
{
    switch (mode) {
    case AutoColorMode::natural: return {0.48, 0.55, 6500};
    case AutoColorMode::vibrant: return {0.50, 0.72, 6200};
    case AutoColorMode::filmic: return {0.42, 0.48, 5800};
    case AutoColorMode::neutral: return {0.50, 0.50, 6500};
    case AutoColorMode::match: return {0.50, 0.55, 6500};
    }
    return {};
}

} // namespace oryn
