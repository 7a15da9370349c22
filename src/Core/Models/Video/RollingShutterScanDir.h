#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The order in which the camera's sensor reads its lines; the raw values are
/// also the labels shown.
enum class RollingShutterScanDir { topToBottom, bottomToTop, leftToRight, rightToLeft };

template <>
struct EnumTraits<RollingShutterScanDir> {
    using D = RollingShutterScanDir;
    static constexpr std::array<EnumCase<D>, 4> cases{{
        {D::topToBottom, "Top to Bottom (common)"},
        {D::bottomToTop, "Bottom to Top"},
        {D::leftToRight, "Left to Right"},
        {D::rightToLeft, "Right to Left"},
    }};
};

} // namespace oryn
