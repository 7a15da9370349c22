#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <array>

namespace oryn {

/// One way a cut spends energy, in the order the budget is analysed.
enum class EnergyDimension { cutFrequency, motionEffects, musicIntensity, colorContrast, textDensity, transitionForce };

template <>
struct EnumTraits<EnergyDimension> {
    static constexpr std::array<EnumCase<EnergyDimension>, 6> cases{{
        {EnergyDimension::cutFrequency, "cutFrequency"},
        {EnergyDimension::motionEffects, "motionEffects"},
        {EnergyDimension::musicIntensity, "musicIntensity"},
        {EnergyDimension::colorContrast, "colorContrast"},
        {EnergyDimension::textDensity, "textDensity"},
        {EnergyDimension::transitionForce, "transitionForce"},
    }};
};

/// "Cut Frequency", "Text Density", …
QString displayName(EnergyDimension dimension);

/// A level per dimension.
using EnergyDimensionLevels = QMap<EnergyDimension, double>;

/// An array that alternates the dimension's name and its number.
Json toJson(const EnergyDimensionLevels& levels);
/// Reads such an array: an even number of entries, every name a known dimension and
/// every number finite; a dimension given twice keeps its last number.
JsonStatus fromJson(const Json& j, EnergyDimensionLevels& out);

} // namespace oryn
