#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

/// The destination-lane switches of the timeline panel; all on in a new window.
struct DestinationLanes {
    bool video = true;
    bool audio1 = true;
    bool audio2 = true;

    bool operator==(const DestinationLanes&) const = default;
};

size_t qHash(const DestinationLanes& lanes, size_t seed = 0);

Json toJson(const DestinationLanes& lanes);
/// Every key is required.
JsonStatus fromJson(const Json& j, DestinationLanes& out);

} // namespace oryn
