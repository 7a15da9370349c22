#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where one media file of a project stands for consolidation.
enum class MediaFileStatus { local, missing, external, proxy };

template <>
struct EnumTraits<MediaFileStatus> {
    static constexpr std::array<EnumCase<MediaFileStatus>, 4> cases{{
        {MediaFileStatus::local, "Local"},
        {MediaFileStatus::missing, "Missing"},
        {MediaFileStatus::external, "External"},
        {MediaFileStatus::proxy, "Proxy Only"},
    }};
};

} // namespace oryn
