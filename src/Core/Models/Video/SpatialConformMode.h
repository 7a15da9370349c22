#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// How the video scaler fits a clip's picture into its target frame.
enum class SpatialConformMode { fit, fill, none, custom, aiSmart };

template <>
struct EnumTraits<SpatialConformMode> {
    static constexpr std::array<EnumCase<SpatialConformMode>, 5> cases{{
        {SpatialConformMode::fit, "Fit (Letterbox)"},
        {SpatialConformMode::fill, "Fill (Crop)"},
        {SpatialConformMode::none, "None (Original)"},
        {SpatialConformMode::custom, "Custom Scale"},
        {SpatialConformMode::aiSmart, "AI Subject Reframe"},
    }};
};

} // namespace oryn
