#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <optional>

namespace oryn {

/// The frame rate an output monitor is set to (recorded, as the signal is).
enum class OutputFrameRate { fps2397, fps24, fps25, fps2997, fps30, fps50, fps5994, fps60 };

template <>
struct EnumTraits<OutputFrameRate> {
    static constexpr std::array<EnumCase<OutputFrameRate>, 8> cases{{
        {OutputFrameRate::fps2397, "23.97"},
        {OutputFrameRate::fps24, "24"},
        {OutputFrameRate::fps25, "25"},
        {OutputFrameRate::fps2997, "29.97"},
        {OutputFrameRate::fps30, "30"},
        {OutputFrameRate::fps50, "50"},
        {OutputFrameRate::fps5994, "59.94"},
        {OutputFrameRate::fps60, "60"},
    }};
};

/// The output rate nearest a timeline's frames per second (23.976 is 23.97, 29.97
/// stays 29.97 and 30 stays 30); none for a rate that is no rate.
std::optional<OutputFrameRate> outputFrameRateNearest(double fps);

} // namespace oryn
