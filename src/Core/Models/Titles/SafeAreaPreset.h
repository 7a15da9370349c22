#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The delivery target whose safe areas the guides stand for; the raw value is
/// the stored and shown name, matched exactly.
enum class SafeAreaPreset { broadcast, youtube, tiktok, instagram, twitter, custom };

template <>
struct EnumTraits<SafeAreaPreset> {
    using P = SafeAreaPreset;
    static constexpr std::array<EnumCase<P>, 6> cases{{
        {P::broadcast, "Broadcast EBU/SMPTE"},
        {P::youtube, "YouTube"},
        {P::tiktok, "TikTok"},
        {P::instagram, "Instagram Reels"},
        {P::twitter, "Twitter/X"},
        {P::custom, "Custom"},
    }};
};

} // namespace oryn
