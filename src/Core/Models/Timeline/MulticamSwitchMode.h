#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// What an angle switch in the multicam editor takes from the new angle.
enum class MulticamSwitchMode { videoAndAudio, videoOnly, audioOnly };
template <>
struct EnumTraits<MulticamSwitchMode> {
    static constexpr std::array<EnumCase<MulticamSwitchMode>, 3> cases{{
        {MulticamSwitchMode::videoAndAudio, "Video + Audio"},
        {MulticamSwitchMode::videoOnly, "Video Only"},
        {MulticamSwitchMode::audioOnly, "Audio Only"},
    }};
};

} // namespace oryn
