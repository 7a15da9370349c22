#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Where the review of a plan card stands. `applied` is counted with `approved` by
/// every reader; nothing in the plan room enters it.
enum class PlanCardStatus { pending, approved, rejected, applied };

template <>
struct EnumTraits<PlanCardStatus> {
    static constexpr std::array<EnumCase<PlanCardStatus>, 4> cases{{
        {PlanCardStatus::pending, "Pending"},
        {PlanCardStatus::approved, "Approved"},
        {PlanCardStatus::rejected, "Rejected"},
        {PlanCardStatus::applied, "Applied"},
    }};
};

/// Whether readers count the card as approved.
constexpr bool countsAsApproved(PlanCardStatus status)
{
    return status == PlanCardStatus::approved || status == PlanCardStatus::applied;
}

} // namespace oryn
