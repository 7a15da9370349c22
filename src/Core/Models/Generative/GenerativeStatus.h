#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where a generative studio row stands. The raw values are the labels shown
/// (the generating one ends in the ellipsis character), not the service's words.
enum class GenerativeStatus { queued, generating, completed, failed };

template <>
struct EnumTraits<GenerativeStatus> {
    static constexpr std::array<EnumCase<GenerativeStatus>, 4> cases{{
        {GenerativeStatus::queued, "Queued"},
        {GenerativeStatus::generating, "Generating\u2026"},
        {GenerativeStatus::completed, "Completed"},
        {GenerativeStatus::failed, "Failed"},
    }};
};

} // namespace oryn
