#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// When a title animation plays: as the title enters, as it leaves, both, or over
/// and over. The raw value is also the label.
enum class AnimPresetTrigger { entry, exit, both, loop };

template <>
struct EnumTraits<AnimPresetTrigger> {
    static constexpr std::array<EnumCase<AnimPresetTrigger>, 4> cases{{
        {AnimPresetTrigger::entry, "Entry"},
        {AnimPresetTrigger::exit, "Exit"},
        {AnimPresetTrigger::both, "Entry + Exit"},
        {AnimPresetTrigger::loop, "Loop"},
    }};
};

} // namespace oryn
