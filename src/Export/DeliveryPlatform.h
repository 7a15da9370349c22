#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The delivery targets a timeline can be checked against, in the order of the
/// delivery checklist's target chips. The raw value is the display name and the
/// identifier.
enum class DeliveryPlatform { youtube, tiktok, instagram, broadcast, cinema, streaming, social, client };

template <>
struct EnumTraits<DeliveryPlatform> {
    static constexpr std::array<EnumCase<DeliveryPlatform>, 8> cases{{
        {DeliveryPlatform::youtube, "YouTube"},
        {DeliveryPlatform::tiktok, "TikTok"},
        {DeliveryPlatform::instagram, "Instagram"},
        {DeliveryPlatform::broadcast, "Broadcast TV"},
        {DeliveryPlatform::cinema, "Digital Cinema"},
        {DeliveryPlatform::streaming, "Streaming Platform"},
        {DeliveryPlatform::social, "Generic Social"},
        {DeliveryPlatform::client, "Client Delivery"},
    }};
};

} // namespace oryn
