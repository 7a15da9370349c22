#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Where an approval stands: created pending, then decided or expired.
enum class ApprovalStatus { pending, approved, rejected, expired };

template <>
struct EnumTraits<ApprovalStatus> {
    static constexpr std::array<EnumCase<ApprovalStatus>, 4> cases{{
        {ApprovalStatus::pending, "pending"},
        {ApprovalStatus::approved, "approved"},
        {ApprovalStatus::rejected, "rejected"},
        {ApprovalStatus::expired, "expired"},
    }};
};

} // namespace oryn
