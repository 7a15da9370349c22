/*
 * Gives each delivery state its text form; DeliveryQueueStore::rebuild derives the state from the
 * render queue's job.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where a delivery job stands.
enum class DeliveryJobStatus { queued, rendering, paused, complete, failed, cancelled };

template <>
struct EnumTraits<DeliveryJobStatus> {
    // The size is written out, so a new state needs it raised along with its row.
    static constexpr std::array<EnumCase<DeliveryJobStatus>, 6> cases{{
        {DeliveryJobStatus::queued, "queued"},
        {DeliveryJobStatus::rendering, "rendering"},
        {DeliveryJobStatus::paused, "paused"},
        {DeliveryJobStatus::complete, "complete"},
        {DeliveryJobStatus::failed, "failed"},
        {DeliveryJobStatus::cancelled, "cancelled"},
    }};
};

} // namespace oryn
