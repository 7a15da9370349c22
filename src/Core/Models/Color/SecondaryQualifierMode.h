#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a secondary correction selects by: four qualifiers, then two shape masks.
enum class SecondaryQualifierMode { hue, luma, saturation, skin, circle, rectangle };

template <>
struct EnumTraits<SecondaryQualifierMode> {
    static constexpr std::array<EnumCase<SecondaryQualifierMode>, 6> cases{{
        {SecondaryQualifierMode::hue, "Hue"},
        {SecondaryQualifierMode::luma, "Luma"},
        {SecondaryQualifierMode::saturation, "Saturation"},
        {SecondaryQualifierMode::skin, "Skin"},
        {SecondaryQualifierMode::circle, "Circle Mask"},
        {SecondaryQualifierMode::rectangle, "Rectangle Mask"},
    }};
};

} // namespace oryn
