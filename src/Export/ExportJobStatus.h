#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// An export queue row's state; the raw value is the word the row shows.
enum class ExportJobStatus { queued, encoding, done, failed };

template <>
struct EnumTraits<ExportJobStatus> {
    static constexpr std::array<EnumCase<ExportJobStatus>, 4> cases{{
        {ExportJobStatus::queued, "Queued"},
        {ExportJobStatus::encoding, "Encoding"},
        {ExportJobStatus::done, "Done"},
        {ExportJobStatus::failed, "Failed"},
    }};
};

} // namespace oryn
