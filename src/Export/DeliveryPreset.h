/*
 * Pairs each delivery preset with its display name; DeliveryQueueStore::settingsOf and extensionOf
 * decide what a preset encodes.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The delivery queue's output shapes; the raw value is the name the panel shows.
enum class DeliveryPreset {
    youtube4K,
    youtube1080,
    instagram,
    instagramStory,
    tiktok,
    broadcast,
    archiveProRes,
    audioPodcast,
    masterH265,
    // Also what DeliveryQueueStore::rebuild shows for a stored preset it cannot read.
    custom,
};

template <>
struct EnumTraits<DeliveryPreset> {
    // A new preset needs a row here, a larger size and a case in settingsOf.
    static constexpr std::array<EnumCase<DeliveryPreset>, 10> cases{{
        {DeliveryPreset::youtube4K, "YouTube 4K"},
        {DeliveryPreset::youtube1080, "YouTube 1080p"},
        {DeliveryPreset::instagram, "Instagram (1:1)"},
        {DeliveryPreset::instagramStory, "Instagram Story (9:16)"},
        {DeliveryPreset::tiktok, "TikTok (9:16)"},
        {DeliveryPreset::broadcast, "Broadcast H.264"},
        {DeliveryPreset::archiveProRes, "Archive ProRes 4444"},
        {DeliveryPreset::audioPodcast, "Audio Podcast (AAC)"},
        {DeliveryPreset::masterH265, "Master H.265"},
        {DeliveryPreset::custom, "Custom\u2026"},
    }};
};

} // namespace oryn
