#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// A curve of the LUT creator: the master curve (`all`) or one colour channel's.
enum class LUTChannel { all, red, green, blue };

template <>
struct EnumTraits<LUTChannel> {
    static constexpr std::array<EnumCase<LUTChannel>, 4> cases{{
        {LUTChannel::all, "all"},
        {LUTChannel::red, "red"},
        {LUTChannel::green, "green"},
        {LUTChannel::blue, "blue"},
    }};
};

} // namespace oryn
