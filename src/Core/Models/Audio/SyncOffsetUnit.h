#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The unit in which the audio sync offset panel shows the offset.
enum class SyncOffsetUnit { milliseconds, frames, samples };

template <>
struct EnumTraits<SyncOffsetUnit> {
    static constexpr std::array<EnumCase<SyncOffsetUnit>, 3> cases{{
        {SyncOffsetUnit::milliseconds, "ms"},
        {SyncOffsetUnit::frames, "frames"},
        {SyncOffsetUnit::samples, "samples"},
    }};
};

} // namespace oryn
