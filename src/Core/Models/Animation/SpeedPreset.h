#pragma once

#include "Core/Models/Animation/RetimeMode.h"
#include "Core/Models/Animation/SpeedRampPoint.h"

#include <QList>

#include <array>

namespace oryn {

/// The ten built-in speed curves; the raw value is the label.
enum class SpeedPreset { slowMo25, slowMo50, normal, fast2x, fast4x, ramped, heroRamp, kickIn, hold, reverse };

template <>
struct EnumTraits<SpeedPreset> {
    static constexpr std::array<EnumCase<SpeedPreset>, 10> cases{{
        {SpeedPreset::slowMo25, "25% Slow Mo"},
        {SpeedPreset::slowMo50, "50% Slow Mo"},
        {SpeedPreset::normal, "100% Normal"},
        {SpeedPreset::fast2x, "200% Fast"},
        {SpeedPreset::fast4x, "400% Fast"},
        {SpeedPreset::ramped,
         "Ramp: 100\u2192"
         "20\u2192"
         "100"},
        {SpeedPreset::heroRamp,
         "Hero: 100\u2192"
         "5\u2192"
         "100"},
        {SpeedPreset::kickIn,
         "Kick-in: 20\u2192"
         "100"},
        {SpeedPreset::hold, "Hold (Freeze)"},
        {SpeedPreset::reverse, "Reverse"},
    }};
};

/// The preset's points, made anew (fresh ids, both ease flags on) on every call.
QList<SpeedRampPoint> keyframesOf(SpeedPreset preset);
/// The mode a preset sets: reverse and hold for those presets, else variable speed.
RetimeMode modeOf(SpeedPreset preset);

} // namespace oryn
