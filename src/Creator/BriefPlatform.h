/*
 * Lists the publishing targets and gives each a storage string, a display name and a target length
 * in seconds. The lengths feed BriefLabState::durationRange(), which widens them for the slider. A
 * new platform needs an enumerator, a table row and a case in both switches.
 */
#pragma once

#include "Creator/BriefTargetRange.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// Where a video will be published; each has a target length. Stored by its case name.
enum class BriefPlatform {
    youtubeLong,
    youtubeShort,
    instagramReel,
    instagramFeed,
    tiktok,
    linkedin,
    xTwitter,
    facebookFeed
};

template <>
struct EnumTraits<BriefPlatform> {
    // These strings are the stored form, so changing one would break the match with briefs already
    // saved; labels belong in displayName() instead.
    static constexpr std::array<EnumCase<BriefPlatform>, 8> cases{{
        {BriefPlatform::youtubeLong, "youtubeLong"},
        {BriefPlatform::youtubeShort, "youtubeShort"},
        {BriefPlatform::instagramReel, "instagramReel"},
        {BriefPlatform::instagramFeed, "instagramFeed"},
        {BriefPlatform::tiktok, "tiktok"},
        {BriefPlatform::linkedin, "linkedin"},
        {BriefPlatform::xTwitter, "xTwitter"},
        {BriefPlatform::facebookFeed, "facebookFeed"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefPlatform value)
{
    // The long-form label goes through fromUtf8 because it holds a dash outside ASCII.
    switch (value) {
    case BriefPlatform::youtubeLong: return QString::fromUtf8("YouTube — long form");
    case BriefPlatform::youtubeShort: return QStringLiteral("YouTube Shorts");
    case BriefPlatform::instagramReel: return QStringLiteral("Instagram Reels");
    case BriefPlatform::instagramFeed: return QStringLiteral("Instagram Feed");
    case BriefPlatform::tiktok: return QStringLiteral("TikTok");
    case BriefPlatform::linkedin: return QStringLiteral("LinkedIn");
    case BriefPlatform::xTwitter: return QStringLiteral("X (Twitter)");
    case BriefPlatform::facebookFeed: return QStringLiteral("Facebook");
    }
    return {};
}

/// The platform's target length.
inline BriefTargetRange targetSeconds(BriefPlatform value)
{
    // Each pair is the lower bound, then the upper. For example, TikTok's 15 to 60 becomes a
    // slider range of 9 to 84 after the factors 0.6 and 1.4.
    switch (value) {
    case BriefPlatform::youtubeLong: return {480, 1200};
    case BriefPlatform::youtubeShort: return {30, 60};
    case BriefPlatform::instagramReel: return {15, 90};
    case BriefPlatform::instagramFeed: return {30, 90};
    case BriefPlatform::tiktok: return {15, 60};
    case BriefPlatform::linkedin: return {60, 180};
    case BriefPlatform::xTwitter: return {15, 140};
    case BriefPlatform::facebookFeed: return {45, 180};
    }
    // Only a value outside the enumerators gets here, and it receives a default range instead of a
    // platform's target.
    return {};
}

} // namespace oryn
