/*
 * Lists the upload targets and, through EnumTraits, pairs each with a text equal to its
 * enumerator's name.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where a publishing job uploads; the raw texts are the case names.
enum class SocialPlatform {
    youtube,
    youtubeShorts,
    tiktok,
    instagram,
    reels,
    twitter,
    linkedin,
    vimeo,
    facebook,
    custom
};

template <>
struct EnumTraits<SocialPlatform> {
    // The array size is written by hand, so an eleventh row does not compile until the 10 is
    // raised. A new enumerator needs its own row here to have a text.
    static constexpr std::array<EnumCase<SocialPlatform>, 10> cases{{
        {SocialPlatform::youtube, "youtube"},
        {SocialPlatform::youtubeShorts, "youtubeShorts"},
        {SocialPlatform::tiktok, "tiktok"},
        {SocialPlatform::instagram, "instagram"},
        {SocialPlatform::reels, "reels"},
        {SocialPlatform::twitter, "twitter"},
        {SocialPlatform::linkedin, "linkedin"},
        {SocialPlatform::vimeo, "vimeo"},
        {SocialPlatform::facebook, "facebook"},
        {SocialPlatform::custom, "custom"},
    }};
};

} // namespace oryn
