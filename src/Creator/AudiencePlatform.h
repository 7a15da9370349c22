#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// A social platform where a creator's audience is verified; stored by its name.
enum class AudiencePlatform { youtube, instagram, tiktok, linkedin, xTwitter, facebook };

template <>
struct EnumTraits<AudiencePlatform> {
    static constexpr std::array<EnumCase<AudiencePlatform>, 6> cases{{
        {AudiencePlatform::youtube, "YouTube"},
        {AudiencePlatform::instagram, "Instagram"},
        {AudiencePlatform::tiktok, "TikTok"},
        {AudiencePlatform::linkedin, "LinkedIn"},
        {AudiencePlatform::xTwitter, "X (Twitter)"},
        {AudiencePlatform::facebook, "Facebook"},
    }};
};

} // namespace oryn
