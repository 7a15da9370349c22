#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Why a file of the reconnect list is offline; the raw value is what the panel shows.
enum class OfflineReason { moved, renamed, deleted, driveOffline, networkUnavailable, permissionDenied };

template <>
struct EnumTraits<OfflineReason> {
    static constexpr std::array<EnumCase<OfflineReason>, 6> cases{{
        {OfflineReason::moved, "File Moved"},
        {OfflineReason::renamed, "File Renamed"},
        {OfflineReason::deleted, "File Deleted"},
        {OfflineReason::driveOffline, "Drive Offline"},
        {OfflineReason::networkUnavailable, "Network Share Unavailable"},
        {OfflineReason::permissionDenied, "Permission Denied"},
    }};
};

} // namespace oryn
