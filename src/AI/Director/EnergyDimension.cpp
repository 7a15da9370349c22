/*
 * Gives each energy dimension its label for people and hands maps of levels to the shared
 * alternating-array codec. The JSON carries the raw names from EnumTraits, so rewording a label
 * here leaves stored data readable.
 */
#include "AI/Director/EnergyDimension.h"

#include "AI/Director/EnumKeyedLevels.h"

namespace oryn {

QString displayName(EnergyDimension dimension)
{
    switch (dimension) {
    case EnergyDimension::cutFrequency: return QStringLiteral("Cut Frequency");
    case EnergyDimension::motionEffects: return QStringLiteral("Motion Effects");
    case EnergyDimension::musicIntensity: return QStringLiteral("Music Intensity");
    case EnergyDimension::colorContrast: return QStringLiteral("Color Contrast");
    case EnergyDimension::textDensity: return QStringLiteral("Text Density");
    case EnergyDimension::transitionForce: return QStringLiteral("Transition Force");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new dimension lacks its label.
    return {};
}

Json toJson(const EnergyDimensionLevels& levels)
{
    return EnumKeyedLevels::write(levels);
}

JsonStatus fromJson(const Json& j, EnergyDimensionLevels& out)
{
    return EnumKeyedLevels::read(j, out);
}

} // namespace oryn
