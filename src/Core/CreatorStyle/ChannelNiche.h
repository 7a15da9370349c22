#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The content niche of a creator style profile. Stored as its raw value, which
/// is the case name.
enum class ChannelNiche {
    vlog,
    tech,
    documentary,
    education,
    gaming,
    fitness,
    comedy,
    filmmaking,
    music,
    travel,
    lifestyle,
    tutorial,
    adventure,
    science,
    cooking,
    realEstate,
    news,
    asmr,
    automotive,
    fashion,
    podcast,
    animation,
    photography,
    diy,
    finance,
    general,
};

template <>
struct EnumTraits<ChannelNiche> {
    static constexpr std::array<EnumCase<ChannelNiche>, 26> cases{{
        {ChannelNiche::vlog, "vlog"},
        {ChannelNiche::tech, "tech"},
        {ChannelNiche::documentary, "documentary"},
        {ChannelNiche::education, "education"},
        {ChannelNiche::gaming, "gaming"},
        {ChannelNiche::fitness, "fitness"},
        {ChannelNiche::comedy, "comedy"},
        {ChannelNiche::filmmaking, "filmmaking"},
        {ChannelNiche::music, "music"},
        {ChannelNiche::travel, "travel"},
        {ChannelNiche::lifestyle, "lifestyle"},
        {ChannelNiche::tutorial, "tutorial"},
        {ChannelNiche::adventure, "adventure"},
        {ChannelNiche::science, "science"},
        {ChannelNiche::cooking, "cooking"},
        {ChannelNiche::realEstate, "realEstate"},
        {ChannelNiche::news, "news"},
        {ChannelNiche::asmr, "asmr"},
        {ChannelNiche::automotive, "automotive"},
        {ChannelNiche::fashion, "fashion"},
        {ChannelNiche::podcast, "podcast"},
        {ChannelNiche::animation, "animation"},
        {ChannelNiche::photography, "photography"},
        {ChannelNiche::diy, "diy"},
        {ChannelNiche::finance, "finance"},
        {ChannelNiche::general, "general"},
    }};
};

/// Name of the system symbol shown for the niche.
QString icon(ChannelNiche niche);
/// The niche as the user reads it: "Real Estate", "DIY", "ASMR", otherwise the raw
/// value with only its first letter in upper case ("Vlog", "Filmmaking").
QString displayName(ChannelNiche niche);

} // namespace oryn
