#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The lighting set-ups of the relight tool; applying one moves the first light.
enum class RelightPreset { rembrandt, butterfly, loop, split, rim, flat, golden };

template <>
struct EnumTraits<RelightPreset> {
    static constexpr std::array<EnumCase<RelightPreset>, 7> cases{{
        {RelightPreset::rembrandt, "Rembrandt"},
        {RelightPreset::butterfly, "Butterfly / Paramount"},
        {RelightPreset::loop, "Loop"},
        {RelightPreset::split, "Split"},
        {RelightPreset::rim, "Rim / Backlight"},
        {RelightPreset::flat, "Flat (Frontal)"},
        {RelightPreset::golden, "Golden Hour"},
    }};
};

} // namespace oryn
