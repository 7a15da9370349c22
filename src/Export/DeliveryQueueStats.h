#pragma once

namespace oryn {

/// The delivery queue's totals.
struct DeliveryQueueStats {
    int total = 0;
    int done = 0;
    int running = 0;
    int failed = 0;

    bool operator==(const DeliveryQueueStats&) const = default;
};

} // namespace oryn
