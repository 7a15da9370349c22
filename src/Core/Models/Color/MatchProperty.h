#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QHashFunctions>

namespace oryn {

/// One picture property a shot match may change. The raw values are the panel's labels.
enum class MatchProperty { exposure, contrast, highlights, shadows, saturation, hue, temperature };

template <>
struct EnumTraits<MatchProperty> {
    static constexpr std::array<EnumCase<MatchProperty>, 7> cases{{
        {MatchProperty::exposure, "Exposure"},
        {MatchProperty::contrast, "Contrast"},
        {MatchProperty::highlights, "Highlights"},
        {MatchProperty::shadows, "Shadows"},
        {MatchProperty::saturation, "Saturation"},
        {MatchProperty::hue, "Hue"},
        {MatchProperty::temperature, "Temperature"},
    }};
};

inline size_t qHash(MatchProperty property, size_t seed = 0)
{
    return ::qHash(int(property), seed);
}

} // namespace oryn
