#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What an automation lane moves: the level (a linear gain multiplying the fader,
/// 1 is unity) or the pan (-1 left … +1 right, in place of the static pan).
enum class AutomationParameter { volume, pan };

template <>
struct EnumTraits<AutomationParameter> {
    static constexpr std::array<EnumCase<AutomationParameter>, 2> cases{{
        {AutomationParameter::volume, "Volume"},
        {AutomationParameter::pan, "Pan"},
    }};
};

} // namespace oryn
