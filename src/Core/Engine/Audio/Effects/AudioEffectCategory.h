#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The effects rack's categories; the raw value is the text shown. `all` filters
/// nothing and holds no effect.
enum class AudioEffectCategory { all, dynamics, eq, reverb, delay, modulation, utility };

template <>
struct EnumTraits<AudioEffectCategory> {
    static constexpr std::array<EnumCase<AudioEffectCategory>, 7> cases{{
        {AudioEffectCategory::all, "All"},
        {AudioEffectCategory::dynamics, "Dynamics"},
        {AudioEffectCategory::eq, "EQ"},
        {AudioEffectCategory::reverb, "Reverb"},
        {AudioEffectCategory::delay, "Delay"},
        {AudioEffectCategory::modulation, "Modulation"},
        {AudioEffectCategory::utility, "Utility"},
    }};
};

} // namespace oryn
