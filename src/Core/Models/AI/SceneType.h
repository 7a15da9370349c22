#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The scene classes the frame analyzer sorts a clip into. The raw value is the
/// display name written into an automatic grade's scene name.
enum class SceneType {
    goldenHour,
    exteriorDay,
    overcast,
    interiorWarm,
    interiorCool,
    night,
    lowKey,
    studioNeutral,
    highKey
};

template <>
struct EnumTraits<SceneType> {
    static constexpr std::array<EnumCase<SceneType>, 9> cases{{
        {SceneType::goldenHour, "Golden Hour"},
        {SceneType::exteriorDay, "Exterior Day"},
        {SceneType::overcast, "Overcast"},
        {SceneType::interiorWarm, "Interior Warm"},
        {SceneType::interiorCool, "Interior Cool"},
        {SceneType::night, "Night"},
        {SceneType::lowKey, "Low-Key"},
        {SceneType::studioNeutral, "Studio / Neutral"},
        {SceneType::highKey, "High-Key"},
    }};
};

} // namespace oryn
