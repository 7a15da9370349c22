#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// What a gate does below its threshold: close (gate), lower by a ratio
/// (expander), or lower the signal while a key is present (ducker). The raw value
/// is also the text shown; the order is the picker's.
enum class GateMode { gate, expander, ducker };

template <>
struct EnumTraits<GateMode> {
    static constexpr std::array<EnumCase<GateMode>, 3> cases{{
        {GateMode::gate, "Gate"},
        {GateMode::expander, "Expander"},
        {GateMode::ducker, "Ducker"},
    }};
};

} // namespace oryn
