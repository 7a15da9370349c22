#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The delivery standards a picture's levels are checked against; the raw values
/// are the names shown and stored.
enum class BroadcastStandard { rec709, rec2020, hdr10, hlg, ntsc, pal };

template <>
struct EnumTraits<BroadcastStandard> {
    using A = BroadcastStandard;
    static constexpr std::array<EnumCase<A>, 6> cases{{
        {A::rec709, "Rec. 709 (HD)"},
        {A::rec2020, "Rec. 2020 (UHD)"},
        {A::hdr10, "HDR10 PQ"},
        {A::hlg, "HLG"},
        {A::ntsc, "NTSC (Analog)"},
        {A::pal, "PAL (Analog)"},
    }};
};

/// The lowest legal luma on the standard's scale (7.5 % setup for the analogue ones).
constexpr double minLegalLuma(BroadcastStandard s)
{
    return s == BroadcastStandard::ntsc || s == BroadcastStandard::pal ? 7.5 : 0.0;
}
/// The highest legal luma, which is also the scale luma is measured on.
constexpr double maxLegalLuma(BroadcastStandard s)
{
    return s == BroadcastStandard::hdr10 || s == BroadcastStandard::hlg ? 1000.0 : 100.0;
}
/// The unit of that scale: nits for HDR10, percent otherwise.
inline QString lumaUnit(BroadcastStandard s)
{
    return s == BroadcastStandard::hdr10 ? QStringLiteral("nits") : QStringLiteral("%");
}

} // namespace oryn
