/*
 * Pairs each way of sampling a retimed clip with its label through EnumTraits, whose array size is
 * written out and must grow with any new case.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// How a retimed clip makes its frames.
enum class RetimeQuality { frame, optical, opticalBetter, nearestFrame };

template <>
struct EnumTraits<RetimeQuality> {
    static constexpr std::array<EnumCase<RetimeQuality>, 4> cases{{
        {RetimeQuality::frame, "Frame Sampling"},
        {RetimeQuality::optical, "Optical Flow"},
        {RetimeQuality::opticalBetter, "Optical Flow (Better)"},
        {RetimeQuality::nearestFrame, "Nearest Frame"},
    }};
};

} // namespace oryn
