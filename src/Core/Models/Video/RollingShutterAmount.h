#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The preset strengths of the rolling-shutter correction; the raw values are also
/// the labels shown.
enum class RollingShutterAmount { low, medium, high, extraHigh };

template <>
struct EnumTraits<RollingShutterAmount> {
    using A = RollingShutterAmount;
    static constexpr std::array<EnumCase<A>, 4> cases{{
        {A::low, "Low (25%)"},
        {A::medium, "Medium (50%)"},
        {A::high, "High (75%)"},
        {A::extraHigh, "Extra High (100%)"},
    }};
};

/// The share of a frame interval the sensor's readout takes at `amount`.
constexpr double readoutOf(RollingShutterAmount amount)
{
    switch (amount) {
    case RollingShutterAmount::low: return 0.25;
    case RollingShutterAmount::medium: return 0.5;
    case RollingShutterAmount::high: return 0.75;
    case RollingShutterAmount::extraHigh: return 1.0;
    }
    return 0.5;
}

} // namespace oryn
