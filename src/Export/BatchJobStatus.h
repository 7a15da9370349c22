#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where a batch export job stands; the raw value is the word its row shows.
enum class BatchJobStatus { pending, running, complete, failed, skipped };

template <>
struct EnumTraits<BatchJobStatus> {
    static constexpr std::array<EnumCase<BatchJobStatus>, 5> cases{{
        {BatchJobStatus::pending, "Pending"},
        {BatchJobStatus::running, "Running"},
        {BatchJobStatus::complete, "Complete"},
        {BatchJobStatus::failed, "Failed"},
        {BatchJobStatus::skipped, "Skipped"},
    }};
};

} // namespace oryn
